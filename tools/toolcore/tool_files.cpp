/*
 * Reads and writes the tool's inputs and outputs, standard streams included, within the player's
 * size limits, and loads game scripts. ReadInput supplies the bytes, ReadScript deciphers those of
 * a file ending in ".mud", and LoadGameLines or LoadGameModel hands them to the line list or the
 * INI model. WriteOutput writes a whole byte buffer and turns any stream failure into a tw::Error.
 */
#include "toolcore/tool_files.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <string_view>

#include "base/error.h"
#include "engine/file_limits.h"
#include "formats/cipher.h"
#include "formats/text.h"
#include "formats/win1250.h"
#include "platform/files.h"

namespace tw::tool {
namespace {

// Standard input is read in steps of this size, and a read that returns less than a full step
// marks its end.
constexpr std::size_t kReadChunk = 1 << 16;
constexpr std::string_view kGameExtension = ".mud";
// Every input of the tool is a game, a game script or a skin: the player's limits hold.
constexpr std::size_t kMaxInputBytes =
    std::max(engine::kMaxGameFileBytes, engine::kMaxSkinFileBytes);

// Grows the buffer one chunk at a time and reads into its tail. The size check comes before each
// read, so input just over the limit is refused on the following pass. Example: exactly 64 KiB of
// input fills the first chunk, so the loop reads again, gets 0 and ends with 65536 bytes.
std::vector<std::uint8_t> ReadAll(std::streambuf* buffer) {
  std::vector<std::uint8_t> bytes;
  std::size_t used = 0;
  for (;;) {
    if (used > kMaxInputBytes) {
      throw tw::Error("Standard input is too large (more than " +
                      std::to_string(kMaxInputBytes / (1024 * 1024)) + " MiB)");
    }
    bytes.resize(used + kReadChunk);
    const std::streamsize got =
        buffer->sgetn(reinterpret_cast<char*>(bytes.data() + used), kReadChunk);
    // A negative count adds nothing to the bytes used.
    used += static_cast<std::size_t>(std::max<std::streamsize>(got, 0));
    if (got < static_cast<std::streamsize>(kReadChunk)) {
      break;
    }
  }
  // Drops the unused tail of the last chunk.
  bytes.resize(used);
  return bytes;
}

// Whether `path` names a game file: it ends in ".mud", in any letter case.
bool HasGameExtension(const std::string& path) {
  if (path.size() < kGameExtension.size()) {
    return false;
  }
  const std::string_view tail = std::string_view(path).substr(path.size() - kGameExtension.size());
  // Only the path's letters are lower-cased, because the extension constant is already lower case,
  // so "Tale.MUD" matches.
  return std::equal(tail.begin(), tail.end(), kGameExtension.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

}  // namespace

std::string GameNameFromArgument(const std::string& argument) {
  return formats::IsUtf8BeyondAscii(argument) ? formats::Utf8ToWin1250(argument) : argument;
}

std::vector<std::uint8_t> ReadInput(const std::string& name) {
  if (name == kStdStream) {
    // No text conversion happens on this platform; the bytes arrive as they are.
    return ReadAll(std::cin.rdbuf());
  }
  return platform::ReadWholeFile(name, kMaxInputBytes);
}

void WriteOutput(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  if (name == kStdStream) {
    std::cout.write(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<std::streamsize>(bytes.size()));
    std::cout.flush();
    if (!std::cout) {
      throw tw::Error("Cannot write to standard output");
    }
    return;
  }
  // Binary mode and truncation keep the bytes exactly and drop any longer earlier content.
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  if (!file) {
    throw tw::Error("Cannot create file " + name);
  }
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // Closing before the check catches errors that show only when buffered data reaches the file.
  file.close();
  if (!file) {
    throw tw::Error("Cannot write file " + name);
  }
}

namespace {

// The script's bytes: a game file deciphered, any other file as it is.
std::vector<std::uint8_t> ReadScript(const std::string& path) {
  std::vector<std::uint8_t> bytes = ReadInput(path);
  if (HasGameExtension(path)) {
    formats::GameCipher cipher;
    cipher.DeriveKey(formats::kGamePassphrase);
    std::vector<std::uint8_t> plain;
    cipher.DecipherStream(bytes, plain);
    bytes = std::move(plain);
  }
  return bytes;
}

}  // namespace

formats::Lines LoadGameLines(const std::string& path) {
  formats::Lines lines;
  lines.SetText(ReadScript(path));
  return lines;
}

formats::IniFile LoadGameModel(const std::string& path) {
  formats::IniFile model;
  model.SetText(ReadScript(path));
  return model;
}

}  // namespace tw::tool
