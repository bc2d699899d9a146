#pragma once

#include <exception>
#include <string>
#include <utility>

#include "engine/stage.h"
#include "platform/path_resolver.h"

namespace tw::engine {

// `message` with the file at `path` named as the player knows it, by its name inside the
// game's folder `folder`: the stage is handed the full path, the game wrote the short name.
inline std::string NamingFileInFolder(std::string message, const std::string& path,
                                      const std::string& folder) {
  const std::string name = platform::NameInFolder(path, folder);
  if (name == path)
    return message;
  for (std::size_t at = message.find(path); at != std::string::npos;
       at = message.find(path, at + name.size())) {
    message.replace(at, path.size(), name);
  }
  return message;
}

// Runs one media step of a node or a load (a picture, an animation, a sound, the music) on the
// file at `path`, found in the game's folder `folder`. A failure is handed to the stage's
// report and the caller goes on, so that a missing or broken file never leaves the player
// without the rest of the node.
template <typename Step>
void RunMediaStep(Stage& stage, const std::string& path, const std::string& folder, Step&& step) {
  try {
    std::forward<Step>(step)();
  } catch (const std::exception& failure) {
    stage.ReportMediaFailure(NamingFileInFolder(failure.what(), path, folder));
  }
}

}  // namespace tw::engine
