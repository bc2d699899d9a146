#include "formats/ini_file.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "formats/text.h"

namespace tw::formats {
namespace {

constexpr char kCommentMark = ';';
constexpr char kSectionOpen = '[';
constexpr char kSectionClose = ']';
constexpr char kKeySeparator = '=';

// Game scripts average a little over this many bytes a line; the guess only sizes the first
// allocation of the line list.
constexpr std::size_t kTypicalLineLength = 48;

// Texts shorter than this live inside std::string itself and cost no allocation. (Not
// constexpr: not every standard library lets a string be made in a constant expression.)
const std::size_t kSmallStringSize = std::string().capacity() + 1;

enum class LineKind { kIgnored, kHeader, kEntry };

// What a trimmed line is: nothing (empty or a comment), a section header ("[" ... "]"), or an
// entry (keyed or bare).
LineKind Classify(std::string_view line) {
  if (line.empty() || line.front() == kCommentMark) {
    return LineKind::kIgnored;
  }
  if (line.size() >= 2 && line.front() == kSectionOpen && line.back() == kSectionClose) {
    return LineKind::kHeader;
  }
  return LineKind::kEntry;
}

bool InHexStopRange(char c) {
  return c >= '0' && c <= 'f';
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return -1;
}

// The value of one hex digit; any other character in the accepted range '0'..'f' gives 0.
std::uint8_t HexNibble(char c) {
  const int digit = HexDigitValue(c);
  return static_cast<std::uint8_t>(digit < 0 ? 0 : digit);
}

// `view` (a part of `raw`) as a string of its own. When stealing, a view long enough to need
// a heap buffer takes over the buffer of `raw` instead of allocating another.
template <bool kSteal, class Raw>
std::string TakeString(Raw& raw, std::string_view view) {
  if constexpr (kSteal) {
    if (view.size() >= kSmallStringSize) {
      const auto offset = static_cast<std::size_t>(view.data() - raw.data());
      raw.resize(offset + view.size());
      raw.erase(0, offset);
      return std::move(raw);
    }
  }
  return std::string(view);
}

// Parses `lines` into `sections` (which must be empty). With kSteal the line strings are
// taken apart for their buffers and left in an unspecified state.
template <bool kSteal, class LineVector>
void ParseLines(LineVector& lines, std::vector<IniFile::Section>& sections) {
  // A first, allocation-free pass counts the sections and the entries of each, so the second
  // pass allocates every list once at its final size instead of growing it (on a large game
  // the regrowth, not the parsing, would dominate).
  std::vector<std::uint32_t> entry_counts;
  for (const auto& raw : lines) {
    const LineKind kind = Classify(TrimBlanks(raw));
    if (kind == LineKind::kHeader) {
      entry_counts.push_back(0);
    } else if (kind == LineKind::kEntry && !entry_counts.empty()) {
      ++entry_counts.back();
    }
  }
  sections.reserve(entry_counts.size());

  std::vector<IniFile::Entry>* entries = nullptr;
  for (std::size_t line_index = 0; line_index < lines.size(); ++line_index) {
    auto& raw = lines[line_index];
    const std::string_view line = TrimBlanks(raw);
    switch (Classify(line)) {
      case LineKind::kIgnored:
        continue;
      case LineKind::kHeader: {
        IniFile::Section& section = sections.emplace_back(IniFile::Section{
            std::string(TrimBlanks(line.substr(1, line.size() - 2))), {}, line_index});
        section.entries.reserve(entry_counts[sections.size() - 1]);
        entries = &section.entries;
        continue;
      }
      case LineKind::kEntry:
        break;
    }
    if (entries == nullptr) {
      continue;  // text before the first header belongs to no section
    }
    // The strings are built straight from the views: assigning into default-constructed ones
    // costs noticeably more on a large game.
    const std::size_t separator = line.find(kKeySeparator);
    if (separator == std::string_view::npos) {
      entries->push_back(
          IniFile::Entry{TakeString<kSteal>(raw, line), std::string(), false, line_index});
    } else {
      std::string name(TrimBlanks(line.substr(0, separator)));
      entries->push_back(IniFile::Entry{
          std::move(name), TakeString<kSteal>(raw, TrimBlanks(line.substr(separator + 1))), true,
          line_index});
    }
  }
}

}  // namespace

bool ParseInteger(std::string_view text, std::int32_t& value) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') {
    ++i;
  }
  bool negative = false;
  bool has_sign = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    has_sign = true;
    ++i;
  }
  bool hex = false;
  if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    i += 1;
  } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i == n || (hex && has_sign)) {
    return false;
  }

  if (hex) {
    // The digits build a 32-bit pattern read as two's complement; a ninth significant digit
    // fails rather than wrapping.
    std::uint32_t bits = 0;
    for (; i < n; ++i) {
      const int digit = HexDigitValue(text[i]);
      if (digit < 0 || bits > 0x0FFFFFFFu) {
        return false;
      }
      bits = (bits << 4) | static_cast<std::uint32_t>(digit);
    }
    value = static_cast<std::int32_t>(bits);
    return true;
  }

  constexpr std::int64_t kMagnitudeLimit =
      static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1;
  std::int64_t magnitude = 0;
  for (; i < n; ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return false;
    }
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > kMagnitudeLimit) {
      return false;
    }
  }
  const std::int64_t result = negative ? -magnitude : magnitude;
  if (result > std::numeric_limits<std::int32_t>::max()) {
    return false;
  }
  value = static_cast<std::int32_t>(result);
  return true;
}

void IniFile::InvalidateIndexes() {
  m_section_index.Reset();
  m_entry_indexes.clear();
  m_has_bare_entry.clear();
}

void IniFile::Clear() {
  m_sections.clear();
  InvalidateIndexes();
}

void IniFile::SetLines(const Lines& list) {
  Clear();
  ParseLines<false>(list.items, m_sections);
  InvalidateIndexes();
}

void IniFile::SetLines(Lines&& list) {
  Clear();
  ParseLines<true>(list.items, m_sections);
  list.items.clear();
  InvalidateIndexes();
}

void IniFile::SetText(std::span<const std::uint8_t> bytes) {
  Clear();
  // Views into `bytes` stand in for the line list: no line is copied before it is parsed.
  std::vector<std::string_view> lines;
  lines.reserve(bytes.size() / kTypicalLineLength);
  ForEachLine(bytes, [&lines](std::string_view line) { lines.push_back(line); });
  ParseLines<false>(lines, m_sections);
  InvalidateIndexes();
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
  auto section_name = [this](std::size_t i) -> std::string_view { return m_sections[i].name; };
  if (!m_section_index.IsBuilt()) {
    m_section_index.Build(m_sections.size(), section_name, [](std::size_t) { return true; });
  }
  const std::int32_t found = m_section_index.Find(name, section_name);
  return found < 0 ? nullptr : &m_sections[static_cast<std::size_t>(found)];
}

const IniFile::Entry* IniFile::FindEntryIn(const Section& section, std::string_view ident) const {
  const auto section_position = static_cast<std::size_t>(&section - m_sections.data());
  if (m_entry_indexes.size() != m_sections.size()) {
    m_entry_indexes.assign(m_sections.size(), detail::NameIndex{});
    m_has_bare_entry.assign(m_sections.size(), false);
  }
  detail::NameIndex& index = m_entry_indexes[section_position];
  const std::vector<Entry>& entries = section.entries;
  auto entry_name = [&entries](std::size_t i) -> std::string_view { return entries[i].name; };
  if (!index.IsBuilt()) {
    // Bare entries are stored but never answer a key look-up.
    index.Build(entries.size(), entry_name,
                [&entries](std::size_t i) { return entries[i].has_equals; });
    m_has_bare_entry[section_position] =
        std::any_of(entries.begin(), entries.end(), [](const Entry& e) { return !e.has_equals; });
  }
  const std::int32_t found = index.Find(ident, entry_name);
  return found < 0 ? nullptr : &entries[static_cast<std::size_t>(found)];
}

const IniFile::Entry* IniFile::FindEntry(std::string_view section_name,
                                         std::string_view ident) const {
  const Section* section = FindSection(section_name);
  return section == nullptr ? nullptr : FindEntryIn(*section, ident);
}

std::string IniFile::ReadString(std::string_view section, std::string_view ident,
                                std::string_view default_value) const {
  const Entry* entry = FindEntry(section, ident);
  return entry != nullptr ? entry->value : std::string(default_value);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view ident,
                                  std::int32_t default_value) const {
  const Entry* entry = FindEntry(section, ident);
  if (entry == nullptr) {
    return default_value;
  }
  std::string_view text = entry->value;
  std::string dollar_form;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    dollar_form = "$";
    dollar_form += text.substr(2);
    text = dollar_form;
  }
  std::int32_t result = 0;
  return ParseInteger(text, result) ? result : default_value;
}

bool IniFile::ReadBool(std::string_view section, std::string_view ident, bool default_value) const {
  return ReadInteger(section, ident, default_value ? 1 : 0) != 0;
}

bool IniFile::ValueExists(std::string_view section_name, std::string_view ident) const {
  const Section* section = FindSection(section_name);
  if (section == nullptr) {
    return false;
  }
  // Answered from the entry index, not by walking the section: the item step asks this for
  // every item node. A bare entry has no key, so it stands for the empty name here.
  if (FindEntryIn(*section, ident) != nullptr) {
    return true;
  }
  const auto section_position = static_cast<std::size_t>(section - m_sections.data());
  return ident.empty() && m_has_bare_entry[section_position];
}

int IniFile::ReadBinaryStream(std::string_view section, std::string_view name,
                              std::vector<std::uint8_t>& stream, std::size_t position) const {
  const Entry* found = FindEntry(section, name);
  if (found == nullptr || found->value.empty()) {
    return 0;
  }
  const std::string& text = found->value;
  const std::size_t count = text.size() / 2;  // a final odd digit is ignored
  // The stream grows from its size, not from the position; bytes that the conversion does not
  // reach stay zero.
  stream.resize(stream.size() + count, 0);
  for (std::size_t i = 0; i < count; ++i) {
    const char high = text[2 * i];
    const char low = text[2 * i + 1];
    if (!InHexStopRange(high) || !InHexStopRange(low)) {
      break;
    }
    const std::size_t target = position + i;
    if (target >= stream.size()) {
      stream.resize(target + 1, 0);  // writing past the end extends an in-memory stream
    }
    stream[target] = static_cast<std::uint8_t>((HexNibble(high) << 4) | HexNibble(low));
  }
  return position >= stream.size() ? 0 : static_cast<int>(stream.size() - position);
}

}  // namespace tw::formats
