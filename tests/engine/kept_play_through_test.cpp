// A play-through is never lost: its autosave follows every move, restore and undo, so that a
// program killed at any moment goes on where it was; a replay or an open keeps the play-through
// it leaves for Undo, which reopens the game left, and that game keeps its autosave.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/game_fixture.h"
#include "engine/save_file.h"
#include "engine/texts.h"

namespace tw::engine::testing {
namespace {

using Calls = std::vector<std::string>;
namespace fs = std::filesystem;

// The tower: the key (an item node with a picture), then the hall, the end.
const std::vector<std::string> kTower = {"[Projekt]", "Nazwa=Wieza",   "Xywa=Ala",
                                         "Max=30",    "MIDI=tune.mid", "[Start]",
                                         "Typ=S",     "OC=1",          "O_0=Przed.",
                                         "s1e=1",     "s1a=Klucz",     "p1=5",
                                         "s2e=1",     "s2a=Sala",      "[Klucz]",
                                         "Typ=I",     "NP=Klucz",      "Jump=Sala",
                                         "OC=1",      "O_0=Klucz.",    "Rys=key.jpg",
                                         "[Sala]",    "Typ=E",         "OC=1",
                                         "O_0=Sala.", "[@Items]",      "Klucz=klucz.ico%Stary"};
// The forest: two clearings, no music, no items.
const std::vector<std::string> kForest = {
    "[Projekt]",  "Nazwa=Las", "Xywa=Ola", "[Start]", "Typ=S",       "OC=1",  "O_0=Las.", "s1e=1",
    "s1a=Polana", "[Polana]",  "Typ=S",    "OC=1",    "O_0=Polana.", "s1e=1", "s1a=Start"};

bool Has(const Calls& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

class KeptPlayThroughTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    ::setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
    for (const char* name : {"key.jpg", "tune.mid"})
      WriteFile(name, "x");
    m_tower = WriteGame("wieza.mud", kTower);
    m_forest = WriteGame("las.mud", kForest);
    game.SetAutosave(true);
    game.SetGamePath(m_tower);
    game.Load(m_tower);
    m_autosave = game.SaveSlotPath(Game::SaveSlot::kAutosave);
  }

  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Opens `path` as the open command does.
  void Open(const std::string& path) {
    stage.chosen_file = path;
    game.OpenGame();
  }

  // What a fresh program finds on opening `path`: where its autosave takes the play-through.
  SceneState Reopened(const std::string& path) {
    RecordingStage later_stage;
    Game later{later_stage, {}};
    later.SetAutosave(true);
    later.Load(path);
    later_stage.answers = {true};
    later.OfferAutosave();
    return later.Scene();
  }

  std::string m_tower;
  std::string m_forest;
  std::string m_autosave;
};

TEST_F(KeptPlayThroughTest, EveryChangeIsKeptAsItHappens) {
  EXPECT_FALSE(fs::exists(m_autosave)) << "nothing has happened since the load";
  const std::pair<const char*, std::function<void()>> commands[] = {
      {"move", [&] { game.Choose(1); }},
      {"save and a move", [&] { game.SaveGame(), game.TakeItem(); }},
      {"restore", [&] { game.RestoreGame(); }},
      {"undo", [&] { game.Undo(); }},
  };
  for (const auto& [name, command] : commands) {
    command();
    // What a killed program leaves: the slot as the command left it, no close needed.
    EXPECT_EQ(ReadText(m_autosave), SaveFileText(game.Snapshot())) << name;
    EXPECT_EQ(Reopened(m_tower), game.Scene()) << name;
  }
}

TEST_F(KeptPlayThroughTest, ASlotThatCannotBeWrittenIsToldOnceAndTheGameGoesOn) {
  // A file where the saves folder should be: no write can succeed, whoever runs the test.
  fs::create_directories(Path("data/talewright"));
  WriteFile("data/talewright/saves", "");
  game.Choose(1);
  game.TakeItem();
  EXPECT_EQ(game.CurrentNode(), "Sala");
  const auto reports = [&] {
    return std::count_if(stage.calls.begin(), stage.calls.end(), [](const std::string& call) {
      return call.starts_with("ReportAutosaveFailure " + std::string(texts::kCannotWrite));
    });
  };
  EXPECT_EQ(reports(), 1);
  EXPECT_NO_THROW(game.SaveOnExit()) << "told already";

  // Once a write succeeds again, a new failure is news.
  fs::remove(Path("data/talewright/saves"));
  game.Undo();
  EXPECT_EQ(ReadText(m_autosave), SaveFileText(game.Snapshot()));
  fs::remove_all(Path("data/talewright/saves"));
  WriteFile("data/talewright/saves", "");
  game.Undo();
  EXPECT_EQ(reports(), 2);
}

TEST_F(KeptPlayThroughTest, TheEndOfAPlayThroughTakesItsAutosave) {
  for (const bool again : {false, true}) {
    game.Load(m_tower);
    game.Choose(2);  // straight to the hall, the end
    ASSERT_TRUE(fs::exists(m_autosave));
    stage.answers = {again};
    game.FinishPlayThrough();
    EXPECT_FALSE(fs::exists(m_autosave)) << again;
    EXPECT_EQ(game.UndoDepth(), 0u) << again;
  }
}

TEST_F(KeptPlayThroughTest, ReplayCanBeUndone) {
  game.Replay();
  EXPECT_EQ(game.UndoDepth(), 0u) << "nothing to go back to";
  game.Choose(1);
  const SceneState left = game.Scene();
  game.Replay();
  ASSERT_EQ(game.CurrentNode(), "Start");
  ASSERT_TRUE(game.Inventory().empty());
  // A killed program would still offer the play-through left.
  EXPECT_EQ(Reopened(m_tower), left);

  stage.Clear();
  game.Undo();
  EXPECT_EQ(game.Scene(), left);
  EXPECT_EQ(game.Inventory().size(), 1u);
  EXPECT_FALSE(Has(stage.calls, "PlayMusic tune.mid")) << "the same game goes on, not reloaded";
  // And further back, the moves before the replay.
  game.Undo();
  EXPECT_EQ(game.CurrentNode(), "Start");
  EXPECT_TRUE(game.Inventory().empty());
}

TEST_F(KeptPlayThroughTest, OpenCanBeUndoneIntoTheGameLeft) {
  game.Choose(1);
  const SceneState left = game.Scene();
  Open(m_forest);
  game.Choose(1);
  // Back over the forest's move, then over the open: the tower with its music, caption and
  // key, its place shown again without being reached (no item handed out).
  game.Undo();
  EXPECT_EQ(game.CurrentNode(), "Start");
  stage.Clear();
  game.Undo();
  EXPECT_EQ(game.Scene(), left);
  EXPECT_EQ(game.Maximum(), 30);
  ASSERT_EQ(game.Inventory().size(), 1u);
  EXPECT_TRUE(Has(stage.calls, "SetCaption Wieza by Ala"));
  EXPECT_TRUE(Has(stage.calls, "PlayMusic tune.mid"));
  EXPECT_TRUE(Has(stage.calls, "SetText[Klucz.]"));
  EXPECT_TRUE(Has(stage.calls, "LoadStillPicture key.jpg"));
  EXPECT_FALSE(Has(stage.calls, "ShowBanner " + std::string(texts::kItemAdded) + "Klucz"));
  EXPECT_EQ(ReadText(m_autosave), SaveFileText(game.Snapshot()));
  // The tower is the game again: replay replays it, and its moves go on.
  EXPECT_EQ(game.GamePath(), m_tower);
  game.TakeItem();
  EXPECT_EQ(game.CurrentNode(), "Sala");
  game.Replay();
  EXPECT_EQ(game.GameFile(), platform::CanonicalPath(m_tower));
}

TEST_F(KeptPlayThroughTest, TheGameLeftOffersItsPlaceWhenOpenedAgain) {
  game.Choose(1);
  const SceneState left = game.Scene();
  game.EndGame();  // ending the game keeps its autosave too
  Open(m_forest);
  game.Choose(1);
  stage.answers = {true};
  Open(m_tower);
  EXPECT_EQ(game.Scene(), left);
  EXPECT_EQ(game.Inventory().size(), 1u);
  // Undo goes back over this open, into the forest.
  game.Undo();
  EXPECT_EQ(game.CurrentNode(), "Polana");
}

TEST_F(KeptPlayThroughTest, AGameLeftWhoseFileWentOrChangedIsNotReturnedTo) {
  const std::string& path_shown = m_tower;  // as it was found
  const struct {
    const char* name;
    std::function<void()> spoil;
    std::string_view why;
  } cases[] = {
      {"gone", [&] { fs::remove(m_tower); }, texts::kLeftGameGone},
      {"changed", [&] { WriteGame("wieza.mud", kForest); }, texts::kLeftGameChanged},
      {"folder", [&] { fs::remove(m_tower), fs::create_directory(m_tower); },
       texts::kLeftGameUnreadable},
  };
  for (const auto& c : cases) {
    WriteGame("wieza.mud", kTower);
    game.SetGamePath(m_tower);
    game.Load(m_tower);
    game.Choose(1);
    Open(m_forest);
    const SceneState forest = game.Scene();
    const std::size_t depth = game.UndoDepth();
    c.spoil();
    stage.Clear();
    try {
      game.Undo();
      ADD_FAILURE() << c.name << ": went back";
    } catch (const tw::Error& refusal) {
      EXPECT_EQ(refusal.what(), std::string(texts::kCannotReturn) + std::string(c.why) +
                                    path_shown + std::string(texts::kLeftGameEnd))
          << c.name;
    }
    EXPECT_TRUE(stage.calls.empty()) << c.name;
    EXPECT_EQ(game.Scene(), forest) << c.name;
    EXPECT_EQ(game.UndoDepth(), depth) << c.name;
    fs::remove_all(m_tower);
  }
  // Put back as it was, the file takes the player back.
  WriteGame("wieza.mud", kTower);
  game.Undo();
  EXPECT_EQ(game.CurrentNode(), "Klucz");
}

}  // namespace
}  // namespace tw::engine::testing
