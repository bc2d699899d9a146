#pragma once

// Helpers for tests that build skin models from text and fixture pictures.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "formats/ini_file.h"
#include "formats/lines.h"
#include "formats/zip_reader.h"

namespace tw::skin::testing {

// A skin model holding `text` (lines separated by "\n").
inline formats::IniFile SkinModel(std::string_view text) {
  formats::Lines lines;
  lines.SetText({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  formats::IniFile model;
  model.SetLines(lines);
  return model;
}

// A file, whole (empty when it cannot be read).
inline std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fixture file of tests/data/skin, whole.
inline std::vector<std::uint8_t> Fixture(std::string_view name) {
  return FileBytes(std::string(TW_TEST_DATA_DIR) + "/skin/" + std::string(name));
}

// The skin model of a skin archive in the source tree (e.g. "resources/zazud.ski"), read as a
// game load reads it.
inline formats::IniFile ArchiveSkinModel(std::string_view source_path) {
  formats::ZipReader zip;
  zip.Open(FileBytes(std::string(TW_SOURCE_DIR) + "/" + std::string(source_path)));
  std::vector<std::uint8_t> bytes;
  zip.ExtractMemberOrThrow("skin.ski", bytes);
  formats::Lines lines;
  lines.SetText(bytes);
  formats::IniFile model;
  model.SetLines(lines);
  return model;
}

// Upper-case hex text of `bytes`, as skin files carry pictures.
inline std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (std::uint8_t byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

// "KEY=<hex of the fixture>\n".
inline std::string PictureLine(std::string_view key, std::string_view fixture) {
  return std::string(key) + "=" + Hex(Fixture(fixture)) + "\n";
}

}  // namespace tw::skin::testing
