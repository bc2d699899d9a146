#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/ini_name_index.h"
#include "formats/lines.h"

namespace tw::formats {

// The read-only INI model of game and skin files. Filled only through SetLines or SetText; section
// and key names match without regard to Windows-1250 letter case; the last section and the last key
// of a name win. Reads never fail: missing data gives the default.
class IniFile {
 public:
  // One stored line of a section: a keyed entry (has_equals) or a bare entry (name is the
  // whole trimmed line, value empty). `line` is the 0-based index of the source line.
  struct Entry {
    std::string name;
    std::string value;
    bool has_equals = false;
    std::size_t line = 0;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
    std::size_t line = 0;  // 0-based index of the header line
  };

  // Removes all sections.
  void Clear();
  // Clears the model, then parses the lines of `list` in order.
  void SetLines(const Lines& list);
  // The same, taking the line buffers over where that saves copying (faster on large games);
  // `list` is left empty.
  void SetLines(Lines&& list);
  // Clears the model, then parses the lines of `bytes` (split as Lines::SetText
  // splits them) straight into the model, without a line list: each key and value is copied
  // once, from `bytes`. The same model as Lines::SetText then SetLines gives.
  void SetText(std::span<const std::uint8_t> bytes);

  std::string ReadString(std::string_view section, std::string_view ident,
                         std::string_view default_value) const;
  std::int32_t ReadInteger(std::string_view section, std::string_view ident,
                           std::int32_t default_value) const;
  bool ReadBool(std::string_view section, std::string_view ident, bool default_value) const;
  bool ValueExists(std::string_view section, std::string_view ident) const;
  // Decodes the hex text of key `name` into `stream`, growing it from its current size;
  // `position` is the stream position at the call. Returns the number of bytes added.
  int ReadBinaryStream(std::string_view section, std::string_view name,
                       std::vector<std::uint8_t>& stream, std::size_t position = 0) const;

  // All sections in file order, duplicates included (for authors' tools).
  const std::vector<Section>& Sections() const { return m_sections; }
  // The section that reads use for `name` (the last of that name), or nullptr.
  const Section* FindSection(std::string_view name) const;
  // The entry that reads use for key `ident` of section `section` (the last keyed entry of
  // that name in FindSection(section)), or nullptr.
  const Entry* FindEntry(std::string_view section, std::string_view ident) const;

 private:
  // The last keyed entry `ident` of `section` (one of m_sections), or nullptr; builds the
  // section's entry index when it is stale.
  const Entry* FindEntryIn(const Section& section, std::string_view ident) const;
  // Marks every look-up index stale; the next read rebuilds what it needs.
  void InvalidateIndexes();

  std::vector<Section> m_sections;
  // Look-up indexes, rebuilt lazily inside reads after a change (hence mutable): one over the
  // section names, and one per section over its keyed entries, parallel to m_sections.
  mutable detail::NameIndex m_section_index;
  mutable std::vector<detail::NameIndex> m_entry_indexes;
  // Parallel to m_entry_indexes: whether the section holds an entry without "=".
  mutable std::vector<bool> m_has_bare_entry;
};

// The integer conversion behind ReadInteger: decimal with an optional sign, or hex after "$",
// "x", "X", "0x", "0X"; false when the text is not a valid 32-bit integer.
bool ParseInteger(std::string_view text, std::int32_t& value);

}  // namespace tw::formats
