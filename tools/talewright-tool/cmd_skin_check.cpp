// talewright-tool skin-check: lists every key of a skin as the player reads it, in the order
// the window applies them, with the value it gets (or its default), what becomes of each
// picture, and the first colour text that stops the skin. Takes a skin archive or a plain
// skin file.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "base/error.h"
#include "command.h"
#include "formats/ini_file.h"
#include "formats/lines.h"
#include "formats/text.h"
#include "formats/win1250.h"
#include "formats/zip_reader.h"
#include "formats/zip_writer.h"
#include "skin/skin_schema.h"
#include "toolcore/tool_files.h"

namespace tw::tool {
namespace {

using skin::Property;
using skin::Setting;

// A text of the skin (Windows-1250) for the terminal, its control characters shown.
std::string SkinText(std::string_view win1250) {
  // Converted to UTF-8 first, so the control characters are made visible in the terminal's
  // encoding.
  return formats::VisibleControls(formats::Win1250ToUtf8(win1250));
}

// Only a leading "PK" marks an archive. Anything else, including input shorter than two bytes, is
// read as a plain skin file.
bool IsArchive(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] == 'K';
}

// Assembles size bytes starting at at, highest byte first, so bytes 28 00 00 00 give 40. There is
// no bounds check; callers keep at + size within b, and size is at most 4.
std::uint32_t Little(const std::vector<std::uint8_t>& b, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = (value << 8) | b[at + static_cast<std::size_t>(i)];
  }
  return value;
}

// What the picture's header says: "BMP 685x381, 1 bit" or "JPEG 20x20, progressive", or
// empty when the bytes are neither.
std::string DescribeBmp(const std::vector<std::uint8_t>& b) {
  // 30 bytes reach the end of the 16-bit bit count at offset 28 of a 40-byte info header.
  constexpr std::size_t kInfoHeaderEnd = 30;
  if (b.size() < kInfoHeaderEnd || b[0] != 'B' || b[1] != 'M') {
    return {};
  }
  const std::uint32_t header = Little(b, 14, 4);
  long width = 0;
  long height = 0;
  std::uint32_t bits = 0;
  // A 12-byte header stores width, height and bit count as 16-bit fields. Any other size is read
  // with the 40-byte layout's signed 32-bit width and height.
  if (header == 12) {
    width = Little(b, 18, 2);
    height = Little(b, 20, 2);
    bits = Little(b, 24, 2);
  } else {
    // A negative height marks a top-down bitmap; only its magnitude is shown, so -381 prints as
    // 381.
    width = static_cast<std::int32_t>(Little(b, 18, 4));
    height = static_cast<std::int32_t>(Little(b, 22, 4));
    bits = Little(b, 28, 2);
  }
  return "BMP " + std::to_string(width) + "x" + std::to_string(height < 0 ? -height : height) +
         ", " + std::to_string(bits) + " bit";
}

std::string DescribeJpeg(const std::vector<std::uint8_t>& b) {
  // A JPEG starts with FF D8.
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) {
    return {};
  }
  bool has_end = false;
  // Scans backward for an FF D9 pair and stops at the first one found, so a pair anywhere in the
  // data counts as an end marker.
  for (std::size_t i = b.size(); i >= 2 && !has_end; --i) {
    has_end = b[i - 2] == 0xFF && b[i - 1] == 0xD9;
  }
  std::size_t at = 2;
  // Walks marker segments from offset 2. Each is FF, a marker byte, and a big-endian length that
  // includes its own two bytes, so the next segment starts at at + 2 + length.
  while (at + 4 <= b.size() && b[at] == 0xFF) {
    const std::uint8_t marker = b[at + 1];
    // FF FF is padding: advance one byte and read the marker again.
    if (marker == 0xFF) {
      ++at;  // fill byte
      continue;
    }
    const std::size_t length = (static_cast<std::size_t>(b[at + 2]) << 8) | b[at + 3];
    // Start-of-frame markers are C0 to CF except C4, C8 and CC, which share that range but are not
    // frames.
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    // The frame header holds the length, one precision byte, then height and width as 16-bit
    // big-endian values at at + 5 and at + 7.
    if (frame && at + 9 <= b.size()) {
      const unsigned height = (static_cast<unsigned>(b[at + 5]) << 8) | b[at + 6];
      const unsigned width = (static_cast<unsigned>(b[at + 7]) << 8) | b[at + 8];
      std::string text = "JPEG " + std::to_string(width) + "x" + std::to_string(height) +
                         (marker == 0xC2 ? ", progressive" : ", baseline");
      if (!has_end) {
        text += ", no end marker";
      }
      return text;
    }
    // Stops at start of scan, which a frame header must precede, and at a length below 2, which
    // would not move forward.
    if (marker == 0xDA || length < 2) {
      break;
    }
    at += 2 + length;
  }
  return {};
}

// Pads to at least six hex digits, so 0xFF prints as "0x0000FF". The 16-byte buffer fits "0x",
// eight digits and the terminator.
std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(value));
  return text;
}

// Describes a setting by its property: a flag, a colour with the text it came from, a font name, a
// picture's header, or otherwise the number.
std::string Value(const Setting& s) {
  switch (s.property) {
    case Property::Shaped:
    case Property::Flat:
      return s.flag ? "true" : "false";
    case Property::FillColour:
    case Property::FontColour:
      return Hex(s.colour) + (skin::IsSystemColour(s.colour) ? " (system colour)" : "") +
             " from '" + SkinText(s.text) + "'";
    case Property::FontName:
      return "'" + SkinText(s.text) + "'";
    case Property::Mask: {
      // An absent mask yields the outcome the text names, not a size.
      if (s.picture.empty()) {
        return "none: mask off, title bar, size kept";
      }
      const std::string bmp = DescribeBmp(s.picture);
      return bmp.empty() ? std::to_string(s.picture.size()) + " bytes, no BMP: mask off, title bar"
                         : bmp;
    }
    case Property::Background:
    case Property::NormalPicture:
    case Property::HighlightPicture:
    case Property::IconPicture: {
      // A missing or unrecognised background keeps the previous one; other pictures fall back to
      // the built-in picture named by s.fallback.
      const std::string otherwise = s.property == Property::Background
                                        ? std::string("the previous background stays")
                                        : "built-in " + std::string(s.fallback);
      if (s.picture.empty()) {
        return otherwise;
      }
      const std::string jpeg = DescribeJpeg(s.picture);
      // Bytes that are present but not a JPEG get their count and the same fallback; a recognised
      // JPEG shows its header description.
      return jpeg.empty() ? std::to_string(s.picture.size()) + " bytes, no JPEG: " + otherwise
                          : jpeg;
    }
    default:
      return std::to_string(s.number);
  }
}

// Properties whose text is parsed as an integer. Only these get the "is no integer" note, since a
// present but unparseable value leaves them at their default.
bool NumberOrFlag(Property property) {
  switch (property) {
    case Property::Shaped:
    case Property::Flat:
    case Property::Width:
    case Property::Height:
    case Property::Top:
    case Property::Left:
    case Property::Border:
    case Property::FontSize:
      return true;
    default:
      return false;
  }
}

int Run(const std::vector<std::string>& all_args) {
  const std::vector<std::string> args =
      ParseArguments(all_args, {}, OtherDashed::kOperand).operands;
  if (args.size() != 1) {
    throw UsageError{"one skin archive or skin file expected"};
  }
  std::vector<std::uint8_t> bytes = ReadInput(args[0]);
  if (IsArchive(bytes)) {
    formats::ZipReader zip;
    // The bytes move into the reader, then are cleared so the same vector can receive the
    // extracted member from a known empty state.
    zip.Open(std::move(bytes));
    bytes.clear();
    // The player extracts silently; the tool says what went wrong.
    try {
      // A failure may leave part of the member in bytes. The catch reports how many, and they are
      // parsed below as they stand.
      zip.ExtractMemberOrThrow(formats::kSkinMemberName, bytes);
      if (bytes.empty()) {
        std::printf(
            "note: no skin.ski in the archive, or an empty one; every key takes its "
            "default\n");
      }
    } catch (const std::exception& e) {
      // This goes to standard output, mixed into the listing rather than to standard error.
      std::printf("note: skin.ski not extracted (%s); the player reads the %zu bytes it got\n",
                  e.what(), bytes.size());
    }
  }
  formats::Lines lines;
  lines.SetText(bytes);
  formats::IniFile model;
  // The model is built from the bytes as they stand, so an empty buffer gives a model without keys
  // and every setting takes its default.
  model.SetLines(lines);

  // ReadSkin yields the settings in the order they are applied, plus an optional colour failure
  // where reading stopped.
  const skin::SkinReading reading = skin::ReadSkin(model);
  std::set<std::string> read_keys;
  for (const Setting& s : reading.settings) {
    const std::string where = std::string(s.section) + "/" + std::string(s.key);
    // Upper-cased with Windows-1250 rules, so the lookup below matches file keys in any letter
    // case.
    read_keys.insert(formats::Win1250UpperCase(where));
    std::string value = Value(s);
    // The raw text is re-read only for present numeric keys. A value that does not parse is shown
    // as the default with the offending text.
    if (s.present && NumberOrFlag(s.property)) {
      const std::string raw = model.ReadString(s.section, s.key, "");
      std::int32_t parsed = 0;
      if (!formats::ParseInteger(raw, parsed)) {
        value += " (default: '" + SkinText(raw) + "' is no integer)";
      }
    }
    // Absent keys are marked "(default)"; present ones leave that column blank.
    std::printf("%-14s %-9s %s %s = %s\n", where.c_str(), s.present ? "" : "(default)",
                std::string(skin::ControlName(s.control)).c_str(),
                std::string(skin::PropertyName(s.property)).c_str(), value.c_str());
  }
  if (reading.failure) {
    const auto& f = *reading.failure;
    std::printf("colour error at %s/%s: %s; the player stops the skin here\n",
                std::string(f.section).c_str(), std::string(f.key).c_str(),
                SkinText(f.message).c_str());
  }
  // Keys of the file that nothing above read, so that misspellings show.
  for (const auto& section : model.Sections()) {
    for (const auto& entry : section.entries) {
      // Lines without an equals sign are not keys and are skipped.
      if (!entry.has_equals) {
        continue;
      }
      const std::string where = section.name + "/" + entry.name;
      // After a colour failure the unread list is suppressed, since keys after the failure were
      // never reached.
      if (!reading.failure && read_keys.count(formats::Win1250UpperCase(where)) == 0) {
        std::printf("not read: %s\n", SkinText(where).c_str());
      }
    }
  }
  // Only a colour failure gives exit status 1; notes and unread keys do not.
  return reading.failure ? 1 : 0;
}

const Registration kRegistration{Command{
    "skin-check", "SKINFILE|ARCHIVE",
    "list every skin key the player reads, its value or default, and the first colour error", Run}};

}  // namespace
}  // namespace tw::tool
