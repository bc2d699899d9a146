#pragma once

#include <exception>
#include <utility>

#include "engine/stage.h"

namespace tw::engine {

// Runs one media step of a node or a load (a picture, an animation, a sound, the music). A
// failure is handed to the stage's report and the caller goes on, so that a missing or broken
// file never leaves the player without the rest of the node.
template <typename Step>
void RunMediaStep(Stage& stage, Step&& step) {
  try {
    std::forward<Step>(step)();
  } catch (const std::exception& failure) {
    stage.ReportMediaFailure(failure.what());
  }
}

}  // namespace tw::engine
