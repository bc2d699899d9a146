#pragma once

#include <exception>
#include <string>
#include <utility>

#include "base/error.h"

class QString;
class QWidget;

namespace tw::platform {
class WriteError;
}

namespace tw::app {

// What a box says about a file of the player's that could not be written: the engine's
// message saying why (engine/write_failure.h) in UTF-8, ended as the error report ends it.
QString WriteFailureText(const platform::WriteError& failure);

// Shows the default error report for a failure message in Windows-1250: a critical box
// titled "Talewright Reader" with tw::ErrorReportText(message) in UTF-8.
void ReportError(QWidget* parent, const std::string& message) noexcept;

// Runs `action` for an entry point from the UI (click, menu command, timer, notice, start-up
// load). A failure is reported by ReportError and ends the action there; nothing escapes to
// Qt. Returns true when the action ran to its end.
template <typename Action>
bool Guarded(QWidget* parent, Action&& action) noexcept {
  try {
    std::forward<Action>(action)();
    return true;
  } catch (const std::exception& failure) {
    ReportError(parent, FailureMessage(failure));
  } catch (...) {
    ReportError(parent, "Unknown failure");
  }
  return false;
}

}  // namespace tw::app
