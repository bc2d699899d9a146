#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tw::engine {

// A game file as the loader takes it: the plain script it holds (Windows-1250 INI text) and
// the SHA-256 of the file's own bytes, as 64 lower-case hex digits, which keys its saves.
struct GameScript {
  std::vector<std::uint8_t> plain;
  std::string sha256;
};

// Turns the game file at `path` (already found) into its script. Throws tw::Error when the
// file cannot be read, and formats::CipherError when it holds no game script.
using GameScriptReader = std::function<GameScript(const std::string& path)>;

// The reader of the program and the tool: reads the enciphered file (at most
// kMaxGameFileBytes, never blocking), digests its bytes and deciphers it. Throws what reading
// throws, and formats::CipherError for a file the cipher refuses.
GameScript ReadEncipheredGame(const std::string& path);

}  // namespace tw::engine
