#pragma once

#include <span>

namespace tw::app {

// One key (or a few keys that do the same) and what it does, in Polish, as UTF-8 text.
struct KeyHelp {
  const char* keys;
  const char* action;
};

// Every key that the program answers, in the order the help window lists them. Whoever gives
// a key a new task adds its row here, so the help window always tells the whole truth.
std::span<const KeyHelp> KeyTable();

}  // namespace tw::app
