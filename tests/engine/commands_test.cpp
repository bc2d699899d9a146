// The moves, the item and end buttons and the session commands of the menu.
#include <climits>
#include <filesystem>
#include <functional>

#include "engine/game_fixture.h"

namespace tw::engine::testing {
namespace {

using Calls = std::vector<std::string>;

// Each test writes its game as the enciphered file game.mud in the fixture's folder; m_path keeps
// that path so a test can load the same file again or check that a failed open left it as the
// running game.
class CommandsTest : public GameFixture {
 protected:
  // The path is set before Load, so that Replay and OpenGame have a running game to fall back on.
  // The stage is cleared after loading, so a test's expectations cover only the calls its own
  // commands make.
  void LoadGame(std::vector<std::string> lines) {
    m_path = WriteGame("game.mud", lines);
    game.SetGamePath(m_path);
    game.Load(m_path);
    stage.Clear();
  }
  std::string m_path;
};

// p1 is the largest int, and each Choose(1) adds it to the score: 2147483647 + 2147483647 =
// 4294967294, which wraps to -2 in 32 bits.
TEST_F(CommandsTest, ScoreWrapsAround) {
  LoadGame({"[Start]", "Typ=S", "Fast=1", "s1e=1", "p1=2147483647", "s1a=Nowhere"});
  game.Choose(1);
  game.Choose(1);
  EXPECT_EQ(game.Score(), -2);
}

// Each case's Start holds only its move's target key and points key. Landing on Target with a
// score equal to the move's number shows that the move read its own pair of keys and no other.
TEST_F(CommandsTest, EachMoveReadsItsOwnKeys) {
  struct Case {
    const char* name;
    std::function<void(Game&)> move;
    const char* target_key;
    int number;
  };
  // Both factories capture their argument by value, so each closure stays valid in the array after
  // the factory call returns.
  const auto walk = [](Direction direction) { return [=](Game& g) { g.Walk(direction); }; };
  const auto choose = [](int number) { return [=](Game& g) { g.Choose(number); }; };
  const Case cases[] = {
      {"up", walk(Direction::Up), "gjmp", 1},
      {"down", walk(Direction::Down), "djmp", 2},
      {"left", walk(Direction::Left), "ljmp", 3},
      {"right", walk(Direction::Right), "rjmp", 4},
      {"choice1", choose(1), "s1a", 1},
      {"choice2", choose(2), "s2a", 2},
      {"choice3", choose(3), "s3a", 3},
      {"choice4", choose(4), "s4a", 4},
      {"button Up", [](Game& g) { g.Press(ActionButton::Up); }, "gjmp", 1},
      {"button Choice4", [](Game& g) { g.Press(ActionButton::Choice4); }, "s4a", 4},
  };
  for (const Case& c : cases) {
    std::string n = std::to_string(c.number);
    // For the "left" case, Start gets "ljmp=Target" and "p3=3".
    LoadGame({"[Start]", "Typ=X", "Fast=1", std::string(c.target_key) + "=Target",
              "p" + n + "=" + n, "[Target]", "Typ=E", "Fast=1"});
    c.move(game);
    EXPECT_EQ(game.CurrentNode(), "Target") << c.name;
    EXPECT_EQ(game.Score(), c.number) << c.name;
  }
}

// No number outside 1 to 4 may leave Start, add points, push an undo step or reach the stage.
TEST_F(CommandsTest, ChoiceNumberOutsideOneToFourMakesNoMove) {
  LoadGame({"[Start]", "Typ=S", "Fast=1", "s1a=Target", "s4a=Target", "p1=1", "p4=1", "[Target]",
            "Typ=E", "Fast=1"});
  for (const int number : {0, 5, -1, INT_MIN}) {
    game.Choose(number);
    EXPECT_EQ(game.CurrentNode(), "Start") << number;
  }
  EXPECT_EQ(game.Score(), 0);
  EXPECT_EQ(game.UndoDepth(), 0u);
  EXPECT_TRUE(stage.calls.empty());
}

// Start hands out A and S2 hands out B, so play stops at Door holding both. Door's up move (number
// 1) requires A and, through W1U=1, uses it up.
TEST_F(CommandsTest, UsedUpItemLeavesByItsIndex) {
  LoadGame({"[Start]", "Typ=I",     "Fast=1",    "NP=A",      "Jump=S2",  "[S2]",   "Typ=I",
            "Fast=1",  "NP=B",      "Jump=Door", "[Door]",    "Typ=K",    "Fast=1", "W1P=A",
            "W1U=1",   "gjmp=Door", "W2P=B",     "djmp=Door", "[@Items]", "A=",     "B="});
  game.Load(m_path);
  ASSERT_EQ(game.Inventory().size(), 2u);
  stage.Clear();
  game.Walk(Direction::Up);
  // A was picked up first, so the stage is told to remove it by its index, 0; B then moves down to
  // index 0.
  EXPECT_EQ(stage.calls.front(), "RemoveInventoryEntry 0");
  ASSERT_EQ(game.Inventory().size(), 1u);
  EXPECT_EQ(game.FindItem("B"), 0);
  EXPECT_EQ(game.FindItem("A"), -1);
  // Picked up again, an item goes to the end with a new image.
  game.Load(m_path);
  EXPECT_EQ(game.Inventory().back().image_index, 1);
}

TEST_F(CommandsTest, EndPageReportsAndAsksThenReplays) {
  LoadGame({"[Projekt]", "Max=50", "Nazwa=Gra", "[Start]", "Typ=S", "Fast=1", "s1a=End", "p1=12",
            "[End]", "Typ=E", "Fast=1"});
  game.Choose(1);
  stage.Clear();
  // This scripted answer is the reply to the single yes/no question, so the end page goes on to
  // replay the game.
  stage.answers = {true};
  game.FinishPlayThrough();
  // The message texts are byte strings, compared exactly as the stage recorded them.
  ASSERT_GE(stage.calls.size(), 3u);
  EXPECT_EQ(stage.calls[0],
            "ShowInformation Zdoby\xB3"
            "e\x9C 12 punkt\xF3w\rna 50 mo\xBFliwych");
  EXPECT_EQ(stage.calls[1], "AskYesNo Czy chcesz uruchomi\xE6 \"Gra\" jeszcze raz?");
  EXPECT_EQ(stage.calls[2], "ClearInventory");
  EXPECT_EQ(game.Score(), 0);
  EXPECT_EQ(game.CurrentNode(), "Start");
}

// No answer is scripted, so the question gets no. With no [Projekt] Nazwa in the game, the
// question names "Dazaro".
TEST_F(CommandsTest, EndPageNoShowsWelcomeThenHidesMainWindow) {
  LoadGame({"[Start]", "Typ=E", "Fast=1"});
  game.FinishPlayThrough();
  EXPECT_EQ(stage.calls, (Calls{"AskYesNo Czy chcesz uruchomi\xE6 \"Dazaro\" jeszcze raz?",
                                "SetWelcomeVisible 1", "SetMainWindowVisible 0"}));
}

// Even when stopping the music fails, the windows are still switched and the game stays at its
// node.
TEST_F(CommandsTest, EndGameIgnoresAFailingStop) {
  LoadGame({"[Start]", "Typ=E", "Fast=1"});
  stage.fail_stop = true;
  game.EndGame();
  EXPECT_EQ(stage.calls, (Calls{"StopMusic", "SetMainWindowVisible 0", "SetWelcomeVisible 1"}));
  EXPECT_EQ(game.CurrentNode(), "Start");
}

TEST_F(CommandsTest, OpenCommand) {
  // An empty chosen file stands for a cancelled dialog, which records only the chooser call.
  stage.chosen_file = "";
  game.OpenGame();
  EXPECT_EQ(stage.calls, (Calls{"ChooseGameFile"}));
  stage.Clear();
  stage.chosen_file = WriteGame("chosen.mud", {"[Start]", "Typ=E", "Fast=1"});
  game.OpenGame();
  EXPECT_EQ(game.GamePath(), stage.chosen_file);
  EXPECT_EQ(game.CurrentNode(), "Start");
  // Loading records other calls first, so only the last two are compared.
  Calls last(stage.calls.end() - 2, stage.calls.end());
  EXPECT_EQ(last, (Calls{"SetMainWindowVisible 1", "SetWelcomeVisible 0"}));
}

// The file that is too short, the one that is missing and the folder each throw tw::Error after
// the chooser call alone. The Key item shows that the running game is kept.
TEST_F(CommandsTest, OpenCommandThatFailsLeavesTheWindowsAndTheGame) {
  LoadGame({"[Start]", "Typ=I", "NP=Key", "[@Items]", "Key=%Key"});
  WriteFile("short.mud", "abc");
  std::filesystem::create_directory(Path("folder.mud"));
  // The dialog lets only existing files through; one may vanish before it is read.
  for (const char* name : {"short.mud", "gone.mud", "folder.mud"}) {
    stage.Clear();
    stage.chosen_file = Path(name);
    EXPECT_THROW(game.OpenGame(), tw::Error) << name;
    EXPECT_EQ(stage.calls, (Calls{"ChooseGameFile"})) << name;
    EXPECT_EQ(game.Inventory().size(), 1u) << name;
  }
  // The replay command still replays the running game.
  EXPECT_EQ(game.GamePath(), m_path);
  stage.Clear();
  game.Replay();
  ASSERT_FALSE(stage.calls.empty());
  EXPECT_EQ(stage.calls.front(), "ClearInventory");
  EXPECT_EQ(game.CurrentNode(), "Start");
}

// The readme is looked up in the game's folder. It is found there as readme.TXT, whose name has
// capital letters.
TEST_F(CommandsTest, ReadmeCommandOnlyWhenTheFileIsThere) {
  LoadGame({"[Start]", "Typ=E", "Fast=1"});
  game.ShowReadme();
  EXPECT_TRUE(stage.calls.empty());
  WriteFile("readme.TXT", "x");
  game.ShowReadme();
  EXPECT_EQ(stage.calls, (Calls{"ShowReadme readme.TXT"}));
}

// With no game loaded, Replay touches nothing but the inventory.
TEST_F(CommandsTest, ReplayBeforeAnyGameOnlyEmptiesTheInventory) {
  game.Replay();
  EXPECT_EQ(stage.calls, (Calls{"ClearInventory"}));
}

}  // namespace
}  // namespace tw::engine::testing
