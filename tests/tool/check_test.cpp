// talewright-tool check, run as a program on small faulty games written to a fresh directory:
// each game holds one fault, and the tool must report it, with its source line and severity,
// and nothing else.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/cipher.h"

namespace {

namespace fs = std::filesystem;

// One expected output line: it must start with "<game path>:<line>: <severity>: " and contain text
// somewhere after that.
struct Expected {
  int line;
  const char* severity;  // "error" or "warning"
  const char* text;      // a part of the message
};

struct CheckCase {
  const char* name;
  std::vector<std::string> lines;  // joined with CR LF; line numbers count from 1
  std::vector<Expected> findings;  // every finding, no more
  // Paths relative to the game's directory, with subdirectories made as needed; the files are
  // empty, so only their existence matters when a reference is resolved.
  std::vector<std::string> files;  // empty files made beside the game
};

// A small game that checks clean; the cases below change or add a few lines.
std::vector<std::string> Game(std::vector<std::string> nodes) {
  std::vector<std::string> lines = {"[Projekt]", "Nazwa=Test", "[@Items]", "Klucz=%Key"};
  lines.insert(lines.end(), nodes.begin(), nodes.end());
  return lines;
}

// Lines 5.. of Game(): Start (S) leads through b1 to the end node "Koniec".
const std::vector<std::string> kStart = {"[Start]", "Typ=S", "s1e=1", "s1a=Koniec"};
const std::vector<std::string> kEnd = {"[Koniec]", "Typ=E"};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return Game(all);
}

const CheckCase kCases[] = {
    {"clean_game", Join({kStart, kEnd}), {}, {}},
    {"no_start_node", Game({"[Begin]", "Typ=E"}), {{1, "error", "no node \"Start\""}}, {}},
    {"start_without_typ",
     Game({"[Start]", "OC=0"}),
     {{5, "error", "section \"Start\" has no Typ"}},
     {}},
    {"lower_case_type",
     Join({{"[Start]", "Typ=s", "s1e=1", "s1a=Koniec"}, kEnd}),
     {{6, "error", "type \"s\" is not exactly"},
      {9, "warning", "no move leads to end node \"Koniec\""},
      {5, "warning", "no end node (Typ=E) can be reached"}},
     {}},
    {"choice_target_names_no_node",
     Join({{"[Start]", "Typ=S", "s1e=1", "s1a=Koniec", "s2e=1", "s2a=Nowhere"}, kEnd}),
     {{10, "error", "s2a names no node: \"Nowhere\""}},
     {}},
    {"target_is_section_without_typ",
     Join({{"[Start]", "Typ=S", "s1e=1", "s1a=Koniec", "s2e=1", "s2a=Pusty"},
           kEnd,
           {"[Pusty]", "OC=0"}}),
     {{10, "error", "(its section has no Typ)"}, {13, "warning", "\"Pusty\" has no Typ"}},
     {}},
    {"visible_direction_without_target",
     Join({{"[Start]", "Typ=K", "ge=1", "gjmp=Koniec", "re=1"}, kEnd}),
     {{9, "error", "button BP is visible (re) but has no target (rjmp)"}},
     {}},
    {"jump_names_no_node",
     Join({{"[Start]", "Typ=I", "NP=Klucz", "Jump=Nowhere"}, kEnd}),
     {{8, "error", "Jump names no node: \"Nowhere\""},
      {9, "warning", "no move leads to end node \"Koniec\""},
      {5, "warning", "no end node"}},
     {}},
    {"item_without_items_entry",
     Join({{"[Start]", "Typ=I", "NP=Lampa", "Jump=Koniec"}, kEnd}),
     {{7, "error", "NP \"Lampa\" has no entry in [@Items]"}},
     {}},
    {"node_not_reached_from_start",
     Join({kStart,
           kEnd,
           {"[Pokoj]", "Typ=S", "s1e=1", "s1a=Pokoj2", "[Pokoj2]", "Typ=S", "s1e=1", "s1a=Pokoj"}}),
     {{11, "warning", "node \"Pokoj\" cannot be reached from Start"},
      {15, "warning", "node \"Pokoj2\" cannot be reached from Start"}},
     {}},
    {"end_node_nothing_leads_to",
     Join({kStart, kEnd, {"[Koniec2]", "Typ=E"}}),
     {{11, "warning", "no move leads to end node \"Koniec2\""}},
     {}},
    {"item_nodes_pass_in_a_loop",
     Join({kStart,
           kEnd,
           {"[A]", "Typ=I", "NP=Klucz", "Jump=B", "[B]", "Typ=I", "NP=Klucz", "Jump=a"},
           {"[Wejscie]", "Typ=S", "s1e=1", "s1a=A"}}),
     {{14, "error", "pass on to each other in a loop: \"A\" -> \"B\" -> \"A\""},
      {11, "warning", "node \"A\" cannot be reached"},
      {15, "warning", "node \"B\" cannot be reached"},
      {19, "warning", "no move leads to node \"Wejscie\""}},
     {}},
    {"required_item_never_handed_out",
     Join({{"[Start]", "Typ=S", "s1e=1", "s1a=Koniec", "W1P=Miecz"}, kEnd}),
     {{9, "error", "W1P \"Miecz\" is an item that no item node hands out"},
      {10, "warning", "end node \"Koniec\" cannot be reached"},
      {5, "warning", "no end node"}},
     {}},
    {"required_item_in_other_letter_case",
     Join({{"[Start]", "Typ=S", "s1e=1", "s1a=Skarb", "[Skarb]", "Typ=I", "NP=Klucz", "Jump=Drzwi",
            "[Drzwi]", "Typ=S", "s1e=1", "s1a=Koniec", "W1P=klucz"},
           kEnd}),
     {{17, "error", "W1P \"klucz\" differs in letter case from the item \"Klucz\""},
      {18, "warning", "end node \"Koniec\" cannot be reached"},
      {5, "warning", "no end node"}},
     {}},
    {"required_item_only_behind_unreachable_node",
     Join({{"[Start]", "Typ=S", "s1e=1", "s1a=Koniec", "s2e=1", "s2a=Drzwi", "W2P=Klucz"},
           kEnd,
           {"[Skarb]", "Typ=I", "NP=Klucz", "Jump=Start", "[Drzwi]", "Typ=E"}}),
     {{11, "warning", "W2P \"Klucz\" is handed out only by nodes that Start cannot reach"},
      {14, "warning", "no move leads to node \"Skarb\""},
      {18, "warning", "end node \"Drzwi\" cannot be reached"}},
     {}},
    {"section_given_twice",
     Join({kStart, {"[Koniec]", "Typ=S"}, kEnd}),
     {{11, "warning", "section \"Koniec\" is given again (first at line 9)"}},
     {}},
    {"key_given_twice",
     Join({{"[Start]", "Typ=S", "s1e=1", "s1a=Nowhere", "s1a=Koniec"}, kEnd}),
     {{9, "warning", "key \"s1a\" is given again in section \"Start\" (first at line 8)"}},
     {}},
    {"line_without_equals",
     Join({{"[Start]", "Typ=S", "s1e=1", "s1a=Koniec", "[Koniec", "Typ=E"}}),
     // The stray line keeps Start's section open, so its second Typ makes Start an end node.
     {{9, "warning", "line without \"=\""},
      {10, "warning", "key \"Typ\" is given again in section \"Start\" (first at line 6)"}},
     {}},
    {"text_line_beyond_oc",
     Join({kStart, {"OC=2", "O_0=a", "O_1=b", "O_2=c"}, kEnd}),
     {{12, "warning", "O_2 lies beyond OC=2"}},
     {}},
    {"oc_beyond_last_text_line",
     Join({kStart, {"OC=4", "O_0=a", "O_1=b"}, kEnd}),
     {{9, "warning", "OC=4 but the last text line is O_1: the text ends with 2 empty"}},
     {}},
    {"text_key_with_leading_zero",
     Join({kStart, {"OC=2", "O_0=a", "O_01=b"}, kEnd}),
     {{11, "warning", "key \"O_01\" is never read"},
      {9, "warning", "OC=2 but the last text line is O_0"}},
     {}},
    {"direction_keys_on_choice_node",
     Join({kStart, {"ge=1", "gjmp=Koniec"}, kEnd}),
     {{9, "warning", "type \"S\", which never reads ge"}},
     {}},
    {"target_on_hidden_button",
     Join({kStart, {"s2a=Koniec"}, kEnd}),
     {{9, "warning", "s2a is set but button b2 is hidden (s2e is not true)"}},
     {}},
    {"flag_that_is_no_number",
     Join({{"[Start]", "Typ=S", "s1e=True", "s1a=Koniec"}, kEnd}),
     {{7, "warning", "s1e=\"True\" is not a whole number: the player reads false"},
      {8, "warning", "s1a is set but button b1 is hidden"},
      {9, "warning", "no move leads to end node"},
      {5, "warning", "no end node"}},
     {}},
    {"fast_node_with_text",
     Join({kStart, {"Fast=1", "OC=1", "O_0=a"}, kEnd}),
     {{9, "warning", "node \"Start\" is fast: its text, picture and sound are never shown"}},
     {}},
    {"missing_picture",
     Join({kStart, {"Rys=obraz.jpg"}, kEnd}),
     {{9, "error", "picture \"obraz.jpg\" does not exist"}},
     {}},
    {"missing_sound",
     Join({kStart, {"Snd=dzwiek.wav"}, kEnd}),
     {{9, "error", "sound \"dzwiek.wav\" does not exist"}},
     {}},
    {"picture_in_subfolder_with_backslash",
     Join({kStart, {"Rys=obrazy\\sala.jpg"}, kEnd}),
     {},
     {"obrazy/sala.jpg"}},
    {"picture_in_other_letter_case",
     Join({kStart, {"Rys=Obrazy\\Sala.JPG"}, kEnd}),
     {{9, "warning", "exists only as \"obrazy/sala.jpg\" (letter case differs)"}},
     {"obrazy/sala.jpg"}},
    // "m\xB3yn" is "młyn" in Windows-1250; the file on disk carries its UTF-8 name.
    {"picture_named_in_utf8_on_disk", Join({kStart, {"Rys=m\xB3yn.jpg"}, kEnd}), {}, {"młyn.jpg"}},
    {"picture_named_in_utf8_on_disk_in_other_letter_case",
     Join({kStart, {"Rys=M\xA3YN.jpg"}, kEnd}),
     {{9, "warning", "exists only as \"młyn.jpg\" (letter case differs)"}},
     {"młyn.jpg"}},
    {"animation_extension_in_capitals",
     Join({kStart, {"Rys=ruch.GIF"}, kEnd}),
     {{9, "warning", "only \".gif\" in lower case animates"}},
     {"ruch.GIF"}},
    {"missing_item_icon",
     {"[Projekt]", "[@Items]", "Lampa=lampa.ico%\"Stara lampa\"", "[Start]", "Typ=I", "NP=Lampa",
      "Jump=Koniec", "[Koniec]", "Typ=E"},
     {{3, "warning", "item \"Lampa\": icon \"lampa.ico\" does not exist"}},
     {}},
    {"missing_music_and_skin",
     {"[Projekt]", "MIDI=muzyka.mid", "Skin=wyglad.ski", "[@Items]", "[Start]", "Typ=S", "s1e=1",
      "s1a=Koniec", "[Koniec]", "Typ=E"},
     {{2, "warning", "music \"muzyka.mid\" does not exist"},
      {3, "warning", "skin \"wyglad.ski\" does not exist: the player uses its default skin"}},
     {}},
    {"max_above_best_score",
     {"[Projekt]", "Max=20", "[Start]", "Typ=S", "s1e=1", "s1a=Koniec", "p1=10", "s2e=1",
      "s2a=Koniec", "p2=5", "[Koniec]", "Typ=E"},
     {{2, "warning",
       "Max=20 is above the best score any path from Start to an end node "
       "reaches (10)"}},
     {}},
    {"max_equal_to_best_score_through_zero_point_loop",
     {"[Projekt]", "Max=10", "[Start]", "Typ=S", "s1e=1", "s1a=Sala", "p1=10", "[Sala]", "Typ=K",
      "ge=1", "gjmp=Sala2", "de=1", "djmp=Koniec", "[Sala2]", "Typ=K", "de=1", "djmp=Sala",
      "[Koniec]", "Typ=E"},
     {},
     {}},
    {"points_on_a_loop",
     {"[Projekt]", "Max=10", "[Start]", "Typ=S", "s1e=1", "s1a=Sala", "p1=10", "s2e=1",
      "s2a=Koniec", "[Sala]", "Typ=S", "s1e=1", "s1a=Start", "[Koniec]", "Typ=E"},
     {{7, "warning", "p1=10 of button b1 lies on a loop of moves"}},
     {}},
    {"utf8_text",
     Join({kStart, {"OC=1", "O_0=Zażółć"}, kEnd}),
     {{10, "warning", "the text looks like UTF-8"}},
     {}},
    {"utf8_byte_order_mark",
     [] {
       auto lines = Join({kStart, kEnd});
       lines[0] = "\xEF\xBB\xBF" + lines[0];
       lines.insert(lines.begin() + 1, "Max=5");
       return lines;
     }(),
     // The first header is lost, so its keys stand before any section.
     {{1, "warning", "byte-order mark"},
      {2, "warning", "2 line(s) of text before the first section header"}},
     {}},
};

// Each line, the last included, ends in CR LF, and binary mode keeps those bytes as written. The
// returned path is both the tool's operand and the prefix of every expected finding.
std::string WriteGame(const fs::path& directory, const std::string& name,
                      const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    text += line + "\r\n";
  }
  const fs::path path = directory / name;
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

// status stays -1 when the tool could not be started or did not exit normally; no test expects
// that value.
struct ToolRun {
  int status = -1;
  std::vector<std::string> lines;
};

ToolRun RunTool(const std::string& arguments) {
  // Arguments enter a shell command unchanged, so callers wrap paths in single quotes. Stderr is
  // discarded, so only stdout lines are compared.
  const std::string command = std::string("'") + TW_TOOL_PATH + "' " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ToolRun run;
  if (pipe == nullptr) {
    return run;
  }
  std::string output;
  char buffer[4096];
  // Reads until fread returns 0, at the end of the output or on a read error.
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, got);
  }
  const int status = pclose(pipe);
  // pclose gives the wait status; a tool ended by a signal maps to -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Splits on newlines without keeping them: "a\nb\n" gives "a" and "b" with no empty last line.
  // Output without a final newline keeps its last line, since find's npos makes substr take the
  // rest.
  for (std::size_t start = 0; start < output.size();) {
    const std::size_t end = output.find('\n', start);
    run.lines.push_back(output.substr(start, end - start));
    start = end == std::string::npos ? output.size() : end + 1;
  }
  return run;
}

class TempDir {
 public:
  // mkdtemp replaces the XXXXXX in the writable buffer and creates the directory, so each test
  // gets a fresh directory of its own.
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tw-check-XXXXXX").string();
    m_path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
  }
  const fs::path& path() const { return m_path; }

 private:
  fs::path m_path;
};

// Asserts that `run` printed exactly the findings of `expected` for `file`, in any order.
void ExpectFindings(const ToolRun& run, const std::string& file,
                    const std::vector<Expected>& expected) {
  // Each output line can satisfy only one expectation, so two expected findings with the same head
  // need two separate lines.
  std::vector<bool> used(run.lines.size(), false);
  for (const Expected& want : expected) {
    // Matched as a prefix, so the line number and severity must be exact, while the message only
    // has to contain the expected text.
    const std::string head = file + ":" + std::to_string(want.line) + ": " + want.severity + ": ";
    bool found = false;
    for (std::size_t i = 0; i < run.lines.size() && !found; ++i) {
      if (!used[i] && run.lines[i].starts_with(head) &&
          run.lines[i].find(want.text) != std::string::npos) {
        used[i] = found = true;
      }
    }
    EXPECT_TRUE(found) << "missing: " << head << want.text;
  }
  // Any line that no expectation claimed is an unexpected finding, which is why a row must list
  // every finding.
  for (std::size_t i = 0; i < run.lines.size(); ++i) {
    EXPECT_TRUE(used[i]) << "unexpected: " << run.lines[i];
  }
}

// Gives the exit status a row expects: 1 when any finding is an error, and 0 when there are only
// warnings or none.
bool HasError(const std::vector<Expected>& findings) {
  for (const Expected& finding : findings) {
    if (std::string(finding.severity) == "error") {
      return true;
    }
  }
  return false;
}

// gtest prints the row by its name in failure messages.
void PrintTo(const CheckCase& c, std::ostream* out) {
  *out << c.name;
}

class CheckFindings : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckFindings, ReportsEachFaultWithItsLine) {
  const CheckCase& c = GetParam();
  TempDir dir;
  for (const std::string& file : c.files) {
    // Creates any subdirectory first, such as obrazy for obrazy/sala.jpg, so that the empty file
    // can be written.
    fs::create_directories((dir.path() / file).parent_path());
    std::ofstream(dir.path() / file) << "";
  }
  const std::string game = WriteGame(dir.path(), "game.ini", c.lines);
  const ToolRun run = RunTool("check '" + game + "'");
  ExpectFindings(run, game, c.findings);
  // Warnings alone leave the status at 0; one error makes it 1.
  EXPECT_EQ(run.status, HasError(c.findings) ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, CheckFindings, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CheckCase>& row) {
                           return std::string(row.param.name);
                         });

// A game file is deciphered first, whatever the letter case of ".mud"; lines are those of the
// plain script.
TEST(Check, DeciphersGameFiles) {
  TempDir dir;
  std::string text;
  for (const auto& line : Join({{"[Start]", "Typ=S", "s1e=1", "s1a=Nowhere"}, kEnd})) {
    text += line + "\r\n";
  }
  // The key is derived from kGamePassphrase before the stream is enciphered.
  tw::formats::GameCipher cipher;
  cipher.DeriveKey(tw::formats::kGamePassphrase);
  std::vector<std::uint8_t> enciphered;
  cipher.EncipherStream(std::vector<std::uint8_t>(text.begin(), text.end()), enciphered);
  // Named in capitals to show the extension is recognised whatever its case; findings are reported
  // against this same path.
  const std::string game = (dir.path() / "GAME.MUD").string();
  std::ofstream(game, std::ios::binary)
      .write(reinterpret_cast<const char*>(enciphered.data()),
             static_cast<std::streamsize>(enciphered.size()));
  const ToolRun run = RunTool("check '" + game + "'");
  ExpectFindings(run, game,
                 {{8, "error", "s1a names no node: \"Nowhere\""},
                  {9, "warning", "no move leads to end node"},
                  {5, "warning", "no end node"}});
  EXPECT_EQ(run.status, 1);
}

TEST(Check, NamesAreShownAsUtf8) {
  TempDir dir;
  // "\xA3\xF3d\x9F" is "Łódź" in Windows-1250.
  const std::string game = WriteGame(dir.path(), "game.ini",
                                     Join({{"[Start]", "Typ=S", "s1e=1",
                                            "s1a=\xA3\xF3"
                                            "d\x9F"},
                                           kEnd}));
  // The target is written as Windows-1250 bytes, and the finding must quote it in UTF-8.
  const ToolRun run = RunTool("check '" + game + "'");
  ExpectFindings(run, game,
                 {{8, "error", "s1a names no node: \"Łódź\""},
                  {9, "warning", "no move leads to end node"},
                  {5, "warning", "no end node"}});
}

// Exit status 2 marks a usage error: no operand, two operands, or an unknown option. Status 1
// marks a file that cannot be read or deciphered.
TEST(Check, UsageAndUnreadableFiles) {
  TempDir dir;
  const std::string game = WriteGame(dir.path(), "game.ini", Join({kStart, kEnd}));
  EXPECT_EQ(RunTool("check").status, 2);
  EXPECT_EQ(RunTool("check '" + game + "' '" + game + "'").status, 2);
  EXPECT_EQ(RunTool("check --strict '" + game + "'").status, 2);
  EXPECT_EQ(RunTool("check '" + (dir.path() / "missing.ini").string() + "'").status, 1);
  // A game file too short for the cipher envelope.
  std::ofstream(dir.path() / "short.mud", std::ios::binary) << "abc";
  // Three bytes cannot hold the cipher envelope, so the .mud file is refused with status 1 rather
  // than read as text.
  EXPECT_EQ(RunTool("check '" + (dir.path() / "short.mud").string() + "'").status, 1);
}

// The demo game must have nothing that the player certainly gets wrong.
TEST(Check, DemoGameHasNoErrors) {
  // The demo is read from the source tree, not the build tree.
  const std::string demo = std::string(TW_SOURCE_DIR) + "/demo/demo.ini";
  const ToolRun run = RunTool("check '" + demo + "'");
  // Warnings are allowed; each error line fails the test and is printed.
  for (const std::string& line : run.lines) {
    EXPECT_EQ(line.find(": error: "), std::string::npos) << line;
  }
  EXPECT_EQ(run.status, 0);
}

}  // namespace
