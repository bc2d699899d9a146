#include "app/core/error_guard.h"

#include <QString>

#include "app/core/dialogs.h"
#include "base/error.h"
#include "engine/write_failure.h"
#include "formats/win1250.h"

namespace tw::app {

QString WriteFailureText(const platform::WriteError& failure) {
  return QString::fromStdString(
      formats::Win1250ToUtf8(ErrorReportText(engine::WriteFailureMessage(failure))));
}

void ReportError(QWidget* parent, const std::string& message) noexcept {
  try {
    const std::string text = formats::Win1250ToUtf8(ErrorReportText(message));
    ShowErrorBox(parent, QString::fromStdString(text));
  } catch (...) {
    // The report itself failed (out of memory at worst); there is nobody left to tell.
  }
}

}  // namespace tw::app
