#include "engine/save_file.h"

#include <charconv>
#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "engine/texts.h"
#include "formats/text.h"
#include "formats/win1250.h"

namespace tw::engine {
namespace {

constexpr std::string_view kVersionLine = "Talewright Reader save 1";
constexpr std::string_view kEndLine = "end";
constexpr char kFieldSeparator = '\t';
constexpr std::size_t kSha256HexDigits = 64;
// What the one display conversion makes of a byte that Windows-1250 leaves undefined.
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
constexpr char kHexDigits[] = "0123456789abcdef";

bool IsControl(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F;
}

void AppendEscape(std::string& out, unsigned char byte) {
  switch (byte) {
    case '\\':
      out += "\\\\";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    default:
      out += "\\x";
      out.push_back(kHexDigits[byte >> 4]);
      out.push_back(kHexDigits[byte & 0x0F]);
  }
}

// A game text (Windows-1250) as escaped UTF-8.
std::string WrittenGameText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsControl(byte) || byte == '\\') {
      AppendEscape(out, byte);
    } else if (byte < 0x80) {
      out.push_back(c);
    } else if (std::string utf8 = formats::Win1250ToUtf8(std::string_view(&c, 1));
               utf8 == kReplacementCharacter) {
      AppendEscape(out, byte);
    } else {
      out += utf8;
    }
  }
  return out;
}

// A file name (bytes as the file system has them) as escaped text: kept as it is when it is
// UTF-8, as file names are on today's systems; otherwise every byte beyond ASCII is escaped.
std::string WrittenFileName(std::string_view name) {
  const bool utf8 = formats::IsValidUtf8(name);
  std::string out;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsControl(byte) || byte == '\\' || (!utf8 && byte >= 0x80)) {
      AppendEscape(out, byte);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// What a value holds, which decides how its plain runs are read back.
enum class ValueKind { kGameText, kFileName };

// The lines of a save file, read one after another in their fixed order.
class SaveReader {
 public:
  explicit SaveReader(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      const bool last = end == std::string_view::npos;
      std::string_view line = text.substr(start, last ? std::string_view::npos : end - start);
      // A file that went through an editor on Windows ends its lines with CR LF.
      if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
      m_lines.push_back(line);
      start = last ? text.size() : end + 1;
    }
  }

  // Refuses the file at the line read last.
  [[noreturn]] void Damaged() const { throw SaveFileDamaged(m_current + 1); }

  bool AtEnd() const { return m_next >= m_lines.size(); }

  // The next line, which then becomes the line being read.
  std::string_view NextLine() {
    if (AtEnd())
      throw SaveFileDamaged(m_next + 1);
    m_current = m_next++;
    return m_lines[m_current];
  }

  // Whether the next line is "`key` ...".
  bool NextIs(std::string_view key) const {
    if (AtEnd())
      return false;
    const std::string_view line = m_lines[m_next];
    return line.starts_with(key) && line.size() > key.size() && line[key.size()] == ' ';
  }

  // The value of the next line, which must be "`key` VALUE" (VALUE may be empty).
  std::string_view Field(std::string_view key) {
    if (!NextIs(key))
      throw SaveFileDamaged(m_next + 1);
    return NextLine().substr(key.size() + 1);
  }

  std::string Text(std::string_view key, ValueKind kind) { return Unescaped(Field(key), kind); }

  std::int32_t Number(std::string_view key) {
    const std::string_view value = Field(key);
    long long number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
        number < INT32_MIN || number > INT32_MAX)
      Damaged();
    return static_cast<std::int32_t>(number);
  }

  // `value` (of the line read last) with its escapes undone and its plain runs read
  // as `kind` says.
  std::string Unescaped(std::string_view value, ValueKind kind) const {
    std::string out;
    std::size_t run_start = 0;
    std::size_t i = 0;
    while (i < value.size()) {
      if (value[i] != '\\') {
        ++i;
        continue;
      }
      AppendPlain(out, value.substr(run_start, i - run_start), kind);
      if (i + 1 >= value.size())
        Damaged();
      switch (value[i + 1]) {
        case '\\':
          out.push_back('\\');
          break;
        case 't':
          out.push_back('\t');
          break;
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 'x': {
          const int high = i + 2 < value.size() ? HexValue(value[i + 2]) : -1;
          const int low = i + 3 < value.size() ? HexValue(value[i + 3]) : -1;
          if (high < 0 || low < 0)
            Damaged();
          out.push_back(static_cast<char>(high * 16 + low));
          i += 2;
          break;
        }
        default:
          Damaged();
      }
      i += 2;
      run_start = i;
    }
    AppendPlain(out, value.substr(run_start), kind);
    return out;
  }

 private:
  static int HexValue(char c) {
    if (c >= '0' && c <= '9')
      return c - '0';
    if (c >= 'a' && c <= 'f')
      return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
      return c - 'A' + 10;
    return -1;
  }

  void AppendPlain(std::string& out, std::string_view run, ValueKind kind) const {
    for (const char c : run) {
      if (IsControl(static_cast<unsigned char>(c)))
        Damaged();
    }
    if (!formats::IsValidUtf8(run))
      Damaged();
    if (kind != ValueKind::kGameText) {
      out += run;
      return;
    }
    // Every character must have its own Windows-1250 byte: read there and back, the run
    // comes out as it went in.
    std::string bytes = formats::Utf8ToWin1250(run);
    if (formats::Win1250ToUtf8(bytes) != run)
      Damaged();
    out += bytes;
  }

  std::vector<std::string_view> m_lines;
  std::size_t m_next = 0;     // index of the next line
  std::size_t m_current = 0;  // index of the line read last
};

bool IsSha256Hex(std::string_view text) {
  if (text.size() != kSha256HexDigits)
    return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
      return false;
  }
  return true;
}

}  // namespace

SaveFileDamaged::SaveFileDamaged(std::size_t line)
    : tw::Error(std::string(texts::kSaveDamaged) + " (wiersz " + std::to_string(line) + ")") {}

std::string SaveFileText(const PlaySnapshot& snapshot) {
  std::string text;
  const auto line = [&text](std::string_view key, const std::string& value) {
    text.append(key).append(" ").append(value).append("\n");
  };
  text.append(kVersionLine).append("\n");
  line("game", WrittenFileName(snapshot.game_path));
  line("sha256", snapshot.game_sha256);
  line("node", WrittenGameText(snapshot.scene.current_node));
  line("shown", WrittenGameText(snapshot.scene.shown_node));
  line("page", WrittenGameText(snapshot.scene.page_node));
  line("score", std::to_string(snapshot.scene.score));
  line("max", std::to_string(snapshot.maximum));
  for (const InventoryEntry& entry : snapshot.inventory) {
    line("item", WrittenGameText(entry.caption) + kFieldSeparator + WrittenGameText(entry.icon) +
                     kFieldSeparator + WrittenGameText(entry.description));
  }
  text.append(kEndLine).append("\n");
  return text;
}

PlaySnapshot ParseSaveFile(std::span<const std::uint8_t> bytes) {
  SaveReader reader(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (reader.NextLine() != kVersionLine)
    reader.Damaged();
  PlaySnapshot snapshot;
  snapshot.game_path = reader.Text("game", ValueKind::kFileName);
  if (snapshot.game_path.empty() || snapshot.game_path.front() != '/')
    reader.Damaged();
  snapshot.game_sha256 = std::string(reader.Field("sha256"));
  if (!IsSha256Hex(snapshot.game_sha256))
    reader.Damaged();
  snapshot.scene.current_node = reader.Text("node", ValueKind::kGameText);
  snapshot.scene.shown_node = reader.Text("shown", ValueKind::kGameText);
  snapshot.scene.page_node = reader.Text("page", ValueKind::kGameText);
  snapshot.scene.score = reader.Number("score");
  snapshot.maximum = reader.Number("max");
  std::set<std::string> captions;
  while (reader.NextIs("item")) {
    const std::string_view value = reader.Field("item");
    const std::size_t first = value.find(kFieldSeparator);
    const std::size_t second =
        first == std::string_view::npos ? first : value.find(kFieldSeparator, first + 1);
    if (second == std::string_view::npos ||
        value.find(kFieldSeparator, second + 1) != std::string_view::npos)
      reader.Damaged();
    InventoryEntry entry;
    entry.caption = reader.Unescaped(value.substr(0, first), ValueKind::kGameText);
    entry.icon =
        reader.Unescaped(value.substr(first + 1, second - first - 1), ValueKind::kGameText);
    entry.description = reader.Unescaped(value.substr(second + 1), ValueKind::kGameText);
    // The inventory never holds two entries of one caption.
    if (!captions.insert(entry.caption).second)
      reader.Damaged();
    entry.image_index = static_cast<int>(snapshot.inventory.size());
    snapshot.inventory.push_back(std::move(entry));
  }
  if (reader.NextLine() != kEndLine)
    reader.Damaged();
  // Nothing follows but the end of the last line.
  if (!reader.AtEnd()) {
    reader.NextLine();
    reader.Damaged();
  }
  return snapshot;
}

}  // namespace tw::engine
