// Feeds arbitrary bytes through the INI path every game and skin takes: lines, then the model,
// then the reads. Nothing may throw or leave a buffer; the copying, the buffer-taking and the
// straight-from-bytes parse must agree, and the hash look-ups must find what a plain scan of the
// sections finds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/ini_file.h"
#include "formats/ini_name_index.h"
#include "formats/lines.h"

namespace {

using tw::formats::IniFile;
using tw::formats::NamesEqual;

// Reading an entry's value is capped so an input with thousands of keys stays quick.
constexpr std::size_t kMaxCheckedEntries = 64;
constexpr std::string_view kAbsent = "\x01 absent";

void Require(bool condition) {
  if (!condition)
    std::abort();
}

bool SameModel(const IniFile& a, const IniFile& b) {
  const auto& x = a.Sections();
  const auto& y = b.Sections();
  if (x.size() != y.size())
    return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (x[i].name != y[i].name || x[i].line != y[i].line ||
        x[i].entries.size() != y[i].entries.size())
      return false;
    for (std::size_t j = 0; j < x[i].entries.size(); ++j) {
      const auto& e = x[i].entries[j];
      const auto& f = y[i].entries[j];
      if (e.name != f.name || e.value != f.value || e.has_equals != f.has_equals ||
          e.line != f.line)
        return false;
    }
  }
  return true;
}

// The section reads use for `name`, found the slow way: the last one of that name.
const IniFile::Section* LastSection(const IniFile& ini, std::string_view name) {
  const IniFile::Section* found = nullptr;
  for (const auto& section : ini.Sections())
    if (NamesEqual(section.name, name))
      found = &section;
  return found;
}

const std::string* LastValue(const IniFile::Section& section, std::string_view name) {
  const std::string* found = nullptr;
  for (const auto& entry : section.entries)
    if (entry.has_equals && NamesEqual(entry.name, name))
      found = &entry.value;
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tw::formats::Lines list;
  list.SetText(std::span<const std::uint8_t>(data, size));

  IniFile ini;
  ini.SetLines(list);
  IniFile taken;
  tw::formats::Lines copy = list;
  taken.SetLines(std::move(copy));
  Require(SameModel(ini, taken));
  IniFile direct;  // straight from the bytes, as the loader parses games
  direct.SetText(std::span<const std::uint8_t>(data, size));
  Require(SameModel(ini, direct));

  std::size_t checked = 0;
  for (const auto& section : ini.Sections()) {
    const IniFile::Section* last = LastSection(ini, section.name);
    Require(ini.FindSection(section.name) == last);
    for (const auto& entry : last->entries) {
      if (++checked > kMaxCheckedEntries)
        break;
      const std::string* value = LastValue(*last, entry.name);
      Require(ini.ValueExists(section.name, entry.name) == (value != nullptr));
      const std::string read = ini.ReadString(section.name, entry.name, kAbsent);
      Require(read == (value != nullptr ? std::string_view(*value) : kAbsent));
      ini.ReadInteger(section.name, entry.name, -1);
      ini.ReadBool(section.name, entry.name, false);
      std::vector<std::uint8_t> stream(entry.line % 5, 0x5A);
      const std::size_t before = stream.size();
      const int added = ini.ReadBinaryStream(section.name, entry.name, stream, entry.line % 7);
      Require(added >= 0 && stream.size() >= before);

      tw::formats::Lines fields;
      fields.delimiter = '%';
      fields.SetFields(read);
    }
  }
  // Names that are absent, and the empty name, read as defaults.
  Require(ini.ReadString("\x01 no such section", "", "d") == "d");
  ini.ReadInteger("", "", 0);
  return 0;
}
