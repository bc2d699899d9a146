#pragma once

#include <string>
#include <string_view>

// Small text helpers shared by the layers and the tools: the one trim, the one UTF-8 check and
// the one way of showing a name in a UTF-8 terminal.
namespace tw::formats {

// Whether `c` counts as blank at the ends of a text: codes 0..32 (space, tab and every control
// character), as the INI parser trims lines, names and values.
constexpr bool IsTrimmedBlank(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

// `text` without the blanks (IsTrimmedBlank) at both ends; a view into `text`.
constexpr std::string_view TrimBlanks(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsTrimmedBlank(text[begin])) {
    ++begin;
  }
  while (end > begin && IsTrimmedBlank(text[end - 1])) {
    --end;
  }
  return text.substr(begin, end - begin);
}

// Whether `text` is well-formed UTF-8 as Unicode defines it: no stray or missing continuation
// bytes, no overlong forms, no surrogates (U+D800..U+DFFF) and nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text);

// Whether `text` is well-formed UTF-8 (IsValidUtf8) with at least one character beyond ASCII.
bool IsUtf8BeyondAscii(std::string_view text);

// `text` with its control characters shown instead of acted on: every C0 control but the tab,
// DEL, and every C1 control in its UTF-8 form (U+0080..U+009F) becomes "\x" and two hex
// digits ("\x1b" for ESC), so that a game's text cannot move the cursor, clear the screen or
// set a terminal's title. The tab stays: it only moves to the next column stop. Every other
// byte is kept, so UTF-8 and Windows-1250 text come out as they went in.
std::string VisibleControls(std::string_view text);

// A name or message for a UTF-8 terminal: kept when it is valid UTF-8 already (a file name
// from the disk, a message of ours), else taken as Windows-1250 (a name from a game); its
// control characters shown by VisibleControls.
std::string TerminalText(std::string_view text);

}  // namespace tw::formats
