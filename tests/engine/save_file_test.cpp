// The save file's text: what is written reads back the same, whatever bytes the game's texts
// and the file's name hold, and a file that is not a whole save of ours is refused at the
// line where it goes wrong.
#include "engine/save_file.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/texts.h"

namespace tw::engine {
namespace {

// A view into the string's own buffer, valid only while that string lives; Bytes(GoodSave()) works
// because the temporary outlives the enclosing ParseSaveFile call.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

const std::string kSha = std::string(64, 'a');

// A whole save: each row of the table below breaks it in one way.
std::string GoodSave() {
  // Ten lines in a fixed order: header, game, sha256, node, shown, page, score, max, item, end.
  // The damaged rows' line numbers count in this order. The item line holds three tab-separated
  // fields (caption, icon path, description), written in UTF-8 with a backslash doubled.
  return "Talewright Reader save 1\n"
         "game /gry/zamek.mud\n"
         "sha256 " +
         kSha +
         "\n"
         "node Brama\n"
         "shown Brama\n"
         "page Brama\n"
         "score 5\n"
         "max 20\n"
         "item Kamie\xC5\x84\tikony\\\\kamien.ico\tZwyk\xC5\x82y kamie\xC5\x84\n"
         "end\n";
}

// Replaces the first match only; if `from` is absent, find returns npos and std::string::replace
// throws out_of_range.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST(SaveFile, WholeSaveReadsAsWritten) {
  const PlaySnapshot read = ParseSaveFile(Bytes(GoodSave()));
  EXPECT_EQ(read.game_path, "/gry/zamek.mud");
  EXPECT_EQ(read.game_sha256, kSha);
  EXPECT_EQ(read.scene, (SceneState{"Brama", "Brama", "Brama", 5}));
  EXPECT_EQ(read.maximum, 20);
  ASSERT_EQ(read.inventory.size(), 1u);
  // Reading turns UTF-8 into Windows-1250: "\xC5\x84" becomes 0xF1 and "\xC5\x82" becomes 0xB3,
  // and the doubled backslash in the file reads back as one.
  EXPECT_EQ(read.inventory[0],
            (InventoryEntry{"Kamie\xF1", 0, "Zwyk\xB3y kamie\xF1", "ikony\\kamien.ico"}));
  // Writing the parsed snapshot yields the very bytes read, so each snapshot has one spelling.
  EXPECT_EQ(SaveFileText(read), GoodSave());
}

TEST(SaveFile, EveryByteComesBack) {
  // Game texts may hold any byte: controls, the field separator, backslashes, the bytes that
  // Windows-1250 leaves undefined. A file name that is no UTF-8 keeps its bytes too.
  std::string every_byte;
  // Bytes 1 to 255; the zero byte is left out of the texts.
  for (int byte = 1; byte < 256; ++byte)
    every_byte.push_back(static_cast<char>(byte));
  PlaySnapshot snapshot;
  snapshot.game_path = "/gry/\xE9t\xE9/\\gra\t.mud";
  snapshot.game_sha256 = kSha;
  // The score and maximum sit at the 32-bit limits, -2147483648 and 2147483647, so both ends of
  // the number range must survive the round trip.
  snapshot.scene = {every_byte, "", "Strona\\n", -2147483647 - 1};
  snapshot.maximum = 2147483647;
  snapshot.inventory = {{every_byte, 0, "", every_byte}, {"", 1, every_byte, ""}};
  const std::string text = SaveFileText(snapshot);
  // Readable text: UTF-8 throughout, one field a line.
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(ParseSaveFile(Bytes(text)), snapshot);
}

TEST(SaveFile, LinesEndedByCrLfRead) {
  std::string crlf;
  // Every "\n" becomes "\r\n"; the parse must match the plain file's.
  for (char c : GoodSave())
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(ParseSaveFile(Bytes(crlf)), ParseSaveFile(Bytes(GoodSave())));
}

struct DamagedSave {
  const char* name;
  std::string text;
  // Counted from 1, as it appears in the message.
  int line;  // where the reader stops
};

class SaveFileDamagedRows : public ::testing::TestWithParam<DamagedSave> {};

TEST_P(SaveFileDamagedRows, RefusedAtItsLine) {
  const DamagedSave& row = GetParam();
  try {
    ParseSaveFile(Bytes(row.text));
    // Only SaveFileDamaged is caught, so any other exception type fails the row as uncaught.
    FAIL() << "read as a save";
  } catch (const SaveFileDamaged& damaged) {
    // The message is the damaged-save text followed by " (wiersz N)", N being this row's line.
    EXPECT_EQ(std::string(damaged.what()),
              std::string(texts::kSaveDamaged) + " (wiersz " + std::to_string(row.line) + ")");
  }
}

// Built once and shared by all rows.
const std::string kGood = GoodSave();

INSTANTIATE_TEST_SUITE_P(
    Rows, SaveFileDamagedRows,
    ::testing::Values(
        DamagedSave{"empty_file", "", 1}, DamagedSave{"no_save_at_all", "\x89PNG\r\n\x1A\n", 1},
        DamagedSave{"later_version", Replaced(kGood, "save 1", "save 2"), 1},
        DamagedSave{"cut_before_max", kGood.substr(0, kGood.find("max")), 8},
        DamagedSave{"cut_before_end", kGood.substr(0, kGood.find("end")), 10},
        DamagedSave{"cut_inside_a_line", kGood.substr(0, kGood.find("ama\nshown")), 5},
        DamagedSave{"text_after_end", kGood + "end\n", 11},
        DamagedSave{"blank_line_inside", Replaced(kGood, "score", "\nscore"), 7},
        DamagedSave{"lines_out_of_order",
                    Replaced(Replaced(kGood, "node ", "NODE "), "shown ", "node "), 4},
        DamagedSave{"unknown_line", Replaced(kGood, "end\n", "bonus 3\nend\n"), 10},
        DamagedSave{"relative_game_path", Replaced(kGood, "game /gry", "game gry"), 2},
        DamagedSave{"short_digest", Replaced(kGood, kSha, kSha.substr(1)), 3},
        DamagedSave{"digest_in_capitals", Replaced(kGood, kSha, std::string(64, 'A')), 3},
        DamagedSave{"score_not_a_number", Replaced(kGood, "score 5", "score 5x"), 7},
        DamagedSave{"score_empty", Replaced(kGood, "score 5", "score "), 7},
        DamagedSave{"score_beyond_32_bits", Replaced(kGood, "score 5", "score 2147483648"), 7},
        DamagedSave{"unknown_escape", Replaced(kGood, "node Brama", "node Br\\ama"), 4},
        DamagedSave{"escape_at_line_end", Replaced(kGood, "node Brama", "node Brama\\"), 4},
        DamagedSave{"hex_escape_of_one_digit", Replaced(kGood, "node Brama", "node Brama\\x4"), 4},
        DamagedSave{"control_byte_unescaped",
                    Replaced(kGood, "node Brama",
                             "node Br\x01"
                             "ama"),
                    4},
        DamagedSave{"tab_outside_items", Replaced(kGood, "node Brama", "node Br\tama"), 4},
        DamagedSave{"text_not_utf8", Replaced(kGood, "node Brama", "node Br\xB9ma"), 4},
        DamagedSave{"character_beyond_windows_1250",
                    Replaced(kGood, "node Brama", "node Br\xE4\xB8\xADma"), 4},
        DamagedSave{"replacement_character", Replaced(kGood, "node Brama", "node Br\xEF\xBF\xBDma"),
                    4},
        DamagedSave{"item_of_two_fields", Replaced(kGood, "\tZwyk", "Zwyk"), 9},
        DamagedSave{"item_of_four_fields", Replaced(kGood, "\tZwyk", "\t\tZwyk"), 9},
        DamagedSave{"two_items_of_one_caption",
                    Replaced(kGood, "end\n", "item Kamie\xC5\x84\t\t\nend\n"), 10}),
    [](const ::testing::TestParamInfo<DamagedSave>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tw::engine
