// The two lists of the player's keys name the same keys: the help window's table (KeyTable, in
// Polish) and the README's keys table, from which the manual page's KEYS section is made.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/windows/key_help.h"

namespace tw::app {
namespace {

using KeySet = std::set<std::string>;

// Words that name keys in prose, each with the keys it stands for; the help window's Polish
// ones and the README's English ones.
const std::map<std::string, KeySet, std::less<>> kKeyWords = {
    {"\u2191", {"Up"}},         {"\u2193", {"Down"}},
    {"\u2190", {"Left"}},       {"\u2192", {"Right"}},
    {"(strzałki)", {}},         {"klawisz Menu", {"Menu"}},
    {"spacja", {"Space"}},      {"arrow keys", {"Up", "Down", "Left", "Right"}},
    {"the Menu key", {"Menu"}},
};

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string_view::npos;
       at = text.find(separator, start)) {
    parts.push_back(Trim(text.substr(start, at - start)));
    start = at + 1;
  }
  parts.push_back(Trim(text.substr(start)));
  return parts;
}

void AddWord(const std::string& word, KeySet& keys) {
  if (const auto found = kKeyWords.find(word); found != kKeyWords.end()) {
    keys.insert(found->second.begin(), found->second.end());
  } else {
    keys.insert(word);
  }
}

// "1, 2, 3, 4", "↑ ↓ ← → (strzałki)", "F10, Shift+F10, klawisz Menu".
KeySet HelpWindowKeys() {
  KeySet keys;
  for (const KeyHelp& row : KeyTable()) {
    for (const std::string& part : Split(row.keys, ',')) {
      if (kKeyWords.count(part) != 0) {
        AddWord(part, keys);
        continue;
      }
      for (const std::string& word : Split(part, ' ')) {
        AddWord(word, keys);
      }
    }
  }
  return keys;
}

// The Keyboard column of the README's table: keys in `code`, "`1` to `4`" for a run of digits,
// and the prose names of kKeyWords.
KeySet ReadmeKeys() {
  std::ifstream readme(std::string(TW_SOURCE_DIR) + "/README.md");
  std::string line;
  std::size_t column = 0;
  KeySet keys;
  while (std::getline(readme, line)) {
    const bool row = line.starts_with('|');
    if (column == 0) {
      const std::vector<std::string> cells = row ? Split(line, '|') : std::vector<std::string>{};
      for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] == "Keyboard") {
          column = i;
        }
      }
      continue;
    }
    if (!row) {
      break;
    }
    const std::vector<std::string> cells = Split(line, '|');
    if (column >= cells.size() || cells[column].starts_with("---")) {
      continue;
    }
    const std::string& cell = cells[column];
    std::vector<std::string> codes;
    for (std::size_t open = cell.find('`'); open != std::string::npos;) {
      const std::size_t close = cell.find('`', open + 1);
      codes.push_back(cell.substr(open + 1, close - open - 1));
      open = cell.find('`', close + 1);
    }
    keys.insert(codes.begin(), codes.end());
    if (codes.size() == 2 && cell.find("` to `") != std::string::npos) {
      for (auto digit = static_cast<char>(codes[0][0] + 1); digit < codes[1][0]; ++digit) {
        keys.insert(std::string(1, digit));
      }
    }
    for (const auto& [word, named] : kKeyWords) {
      if (cell.find(word) != std::string::npos) {
        keys.insert(named.begin(), named.end());
      }
    }
  }
  return keys;
}

TEST(KeyHelp, HelpWindowAndReadmeNameTheSameKeys) {
  const KeySet help = HelpWindowKeys();
  const KeySet readme = ReadmeKeys();
  ASSERT_FALSE(readme.empty()) << "no keys table in README.md";
  for (const std::string& key : help) {
    EXPECT_TRUE(readme.count(key)) << key << " is in the help window but not in the README";
  }
  for (const std::string& key : readme) {
    EXPECT_TRUE(help.count(key)) << key << " is in the README but not in the help window";
  }
  // The lists were read, not merely equally empty.
  for (const char* key : {"1", "4", "Up", "Enter", "Ctrl+O", "Menu", "F1", "Esc", "Tab"}) {
    EXPECT_TRUE(help.count(key)) << key;
  }
}

}  // namespace
}  // namespace tw::app
