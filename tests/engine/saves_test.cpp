// Save, restore and undo through the engine and its stage: a place comes back as it was shown
// without being reached again, undo steps back over exactly what each move changed, a save
// that does not fit the game changes nothing, and the save made on closing is offered once.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/game_fixture.h"
#include "engine/save_file.h"
#include "engine/texts.h"

namespace tw::engine::testing {
namespace {

using Calls = std::vector<std::string>;
namespace fs = std::filesystem;

// Start offers the key (a non-fast item node with a picture and a sound), a fast node of
// choices, and the door straight away; the door wants the key and uses it up. The rope is
// defined but no node hands it out.
const char kTower[] =
    "[Projekt]\nNazwa=Wie\xBF\x61\nMax=30\nMIDI=tune.mid\n"
    "[Start]\nTyp=S\nOC=1\nO_0=Przed wie\xBF\xB9.\nSnd=bell.wav\n"
    "s1e=1\ns1a=Klucz\np1=5\ns2e=1\ns2a=Szybki\ns3e=1\ns3a=Drzwi\n"
    "[Klucz]\nTyp=I\nNP=Klucz\nJump=Drzwi\nOC=1\nO_0=Klucz.\nRys=key.jpg\nSnd=bell.wav\n"
    "[Drzwi]\nTyp=K\nOC=1\nO_0=Drzwi.\nge=1\nW1P=Klucz\nW1U=1\ngjmp=Sala\np1=10\n"
    "de=1\ndjmp=Start\n"
    "[Sala]\nTyp=E\nOC=1\nO_0=Sala.\n"
    "[Szybki]\nTyp=S\nFast=1\ns1e=1\ns1=Wr\xF3\xE6\ns1a=Start\n"
    "[@Items]\nKlucz=klucz.ico%Stary\nLina=lina.ico%Zwyk\xB3\x61\n";

// The lines of `text`, each ended by "\n".
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end - start));
  }
  return lines;
}

std::string Banner(std::string_view text) {
  return "ShowBanner " + std::string(text);
}

class SavesTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    ::setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
    for (const char* name : {"bell.wav", "key.jpg", "tune.mid"})
      WriteFile(name, "x");
    m_path = WriteGame("wieza.mud", Lines(kTower));
    game.SetGamePath(m_path);
    game.Load(m_path);
    stage.Clear();
  }

  std::string ReadText(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Everything a refused save must leave as it was.
  struct State {
    SceneState scene;
    std::vector<InventoryEntry> inventory;
    std::size_t undo_depth;
    bool operator==(const State&) const = default;
  };
  State Now() const { return {game.Scene(), game.Inventory(), game.UndoDepth()}; }

  std::string m_path;
};

TEST_F(SavesTest, RestoreShowsThePlaceWithoutReachingIt) {
  game.Choose(1);  // the key's node hands out the key
  game.SaveGame();
  game.TakeItem();
  game.Walk(Direction::Up);  // the door uses the key up
  ASSERT_EQ(game.CurrentNode(), "Sala");
  stage.Clear();

  game.RestoreGame();
  // Text and picture, the item page, the inventory: no sound, no music, no item handed out.
  EXPECT_EQ(stage.calls, (Calls{
                             "SetText[]",
                             "SelectPicturePage None",
                             "ClearAnimation",
                             "SetText[Klucz.]",
                             "SelectPicturePage Still",
                             "LoadStillPicture key.jpg",
                             "SelectActionPage Item",
                             "ClearInventory",
                             "AddInventoryEntry Klucz|klucz.ico|Stary",
                             Banner(texts::kGameRestored),
                         }));
  EXPECT_EQ(game.Scene(), (SceneState{"Klucz", "Klucz", "Klucz", 5}));
  EXPECT_EQ(game.Maximum(), 30);
  // The item page goes on as it did.
  game.TakeItem();
  EXPECT_EQ(game.CurrentNode(), "Drzwi");
  EXPECT_EQ(game.Inventory().size(), 1u);
}

TEST_F(SavesTest, FastNodeIsNeverTheShownPlace) {
  game.Choose(2);
  EXPECT_EQ(game.Scene(), (SceneState{"Szybki", "Start", "Szybki", 0}));
  game.SaveGame();
  game.Choose(1);
  game.Choose(3);
  stage.Clear();
  game.RestoreGame();
  // Start's text (its sound stays silent), then the fast node's choices.
  EXPECT_EQ(stage.calls, (Calls{
                             "SetText[]",
                             "SelectPicturePage None",
                             "ClearAnimation",
                             "SetText[Przed wie\xBF\xB9.]",
                             "SelectPicturePage None",
                             "SelectActionPage Choices",
                             "SetButtonVisible Choice1=1",
                             "SetButtonVisible Choice2=0",
                             "SetButtonVisible Choice3=0",
                             "SetButtonVisible Choice4=0",
                             "SetChoiceLabel 1=Wr\xF3\xE6",
                             "SetChoiceLabel 2=",
                             "SetChoiceLabel 3=",
                             "SetChoiceLabel 4=",
                             "ClearInventory",
                             Banner(texts::kGameRestored),
                         }));
  EXPECT_EQ(game.Scene(), (SceneState{"Szybki", "Start", "Szybki", 0}));
}

TEST_F(SavesTest, UndoStepsBackOverWhatEachMoveChanged) {
  const SceneState start = game.Scene();
  game.Choose(1);
  const SceneState at_key = game.Scene();
  game.TakeItem();
  const SceneState at_door = game.Scene();
  game.Walk(Direction::Up);
  ASSERT_TRUE(game.Inventory().empty());
  ASSERT_EQ(game.Score(), 15);
  ASSERT_EQ(game.UndoDepth(), 3u);

  // Over the move that used the key up: the key comes back, the door's page is shown again.
  stage.Clear();
  game.Undo();
  EXPECT_EQ(game.Scene(), at_door);
  EXPECT_EQ(stage.calls, (Calls{
                             "SetText[]",
                             "SelectPicturePage None",
                             "ClearAnimation",
                             "SetText[Drzwi.]",
                             "SelectPicturePage None",
                             "SelectActionPage Directions",
                             "SetButtonVisible Up=1",
                             "SetButtonVisible Down=1",
                             "SetButtonVisible Left=0",
                             "SetButtonVisible Right=0",
                             "ClearInventory",
                             "AddInventoryEntry Klucz|klucz.ico|Stary",
                             Banner(texts::kMoveUndone),
                         }));
  // Over the item page's button: the key's page again, the key held and not handed out.
  stage.Clear();
  game.Undo();
  EXPECT_EQ(game.Scene(), at_key);
  EXPECT_EQ(game.Inventory().size(), 1u);
  EXPECT_EQ(
      std::count(stage.calls.begin(), stage.calls.end(), "AddInventoryEntry Klucz|klucz.ico|Stary"),
      0);
  // Over the item node: the key is taken back.
  game.Undo();
  EXPECT_EQ(game.Scene(), start);
  EXPECT_TRUE(game.Inventory().empty());
  stage.Clear();
  game.Undo();
  EXPECT_EQ(stage.calls, (Calls{Banner(texts::kNothingToUndo)}));
}

TEST_F(SavesTest, MovesThatChangeNothingAreNoSteps) {
  game.Choose(3);  // straight to the door, without the key
  ASSERT_EQ(game.UndoDepth(), 1u);
  game.Walk(Direction::Up);  // the key is missing: only the banner
  EXPECT_EQ(game.UndoDepth(), 1u);
  game.Undo();
  EXPECT_EQ(game.CurrentNode(), "Start");
}

TEST_F(SavesTest, UndoStepsBackOverARestore) {
  game.Choose(1);
  game.SaveGame();
  game.TakeItem();
  game.Walk(Direction::Up);
  const SceneState before = game.Scene();
  game.RestoreGame();
  game.Undo();
  EXPECT_EQ(game.Scene(), before);
  EXPECT_TRUE(game.Inventory().empty());
  EXPECT_EQ(game.UndoDepth(), 3u);
}

TEST_F(SavesTest, TheEndOfAPlayThroughForgetsTheMoves) {
  game.Choose(1);
  game.EndGame();
  EXPECT_EQ(game.UndoDepth(), 0u);
}

TEST_F(SavesTest, NoSaveYet) {
  game.RestoreGame();
  EXPECT_EQ(stage.calls, (Calls{Banner(texts::kNoSavedGame)}));
}

TEST_F(SavesTest, SlotIsPrivateTextInTheDataFolder) {
  game.Choose(1);
  game.SaveGame();
  const std::string slot = game.SaveSlotPath(Game::SaveSlot::kPlayer);
  EXPECT_EQ(fs::path(slot).parent_path(), fs::path(Path("data/talewright/saves")));
  EXPECT_TRUE(fs::path(slot).filename().string().starts_with("wieza-"));
  EXPECT_TRUE(slot.ends_with(".save"));
  EXPECT_EQ(ReadText(slot), SaveFileText(game.Snapshot()));
  for (const char* folder : {"data/talewright", "data/talewright/saves"}) {
    struct stat info {};
    ASSERT_EQ(::stat(Path(folder).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }
  EXPECT_EQ(stage.calls.back(), Banner(texts::kGameSaved));
  // One slot for one file, however it is named.
  Game same{stage, {}};
  same.Load(Path("./wieza.mud"));
  EXPECT_EQ(same.SaveSlotPath(Game::SaveSlot::kPlayer), slot);
}

// A save that cannot be written says why in the player's language, naming the file; nothing
// is shown as saved.
TEST_F(SavesTest, SaveThatCannotBeWrittenSaysWhy) {
  const auto message = [](const std::string& path, std::string_view reason) {
    return std::string(texts::kCannotWrite) + path + std::string(texts::kCannotWriteBecause) +
           std::string(reason);
  };
  // "Łódź" as the disk has it (UTF-8), a file where a folder should be.
  WriteFile(
      "\xC5\x81\xC3\xB3"
      "d\xC5\xBA",
      "no folder");
  stage.Clear();
  try {
    game.SaveGame(
        Path("\xC5\x81\xC3\xB3"
             "d\xC5\xBA/wieza.save"));
    ADD_FAILURE() << "saved";
  } catch (const tw::Error& refused) {
    // The message is Windows-1250, as the engine's texts are, the path too.
    EXPECT_EQ(refused.what(), message(Path("\xA3\xF3"
                                           "d\x9F/wieza.save"),
                                      texts::kNoSuchFolder));
  }
  // The slot's folder open to others' writing.
  fs::create_directories(Path("data/talewright/saves"));
  ::chmod(Path("data/talewright/saves").c_str(), 0777);
  try {
    game.SaveGame();
    ADD_FAILURE() << "saved";
  } catch (const tw::Error& refused) {
    EXPECT_EQ(refused.what(),
              message(game.SaveSlotPath(Game::SaveSlot::kPlayer), texts::kFolderNotOurs));
  }
  EXPECT_TRUE(stage.calls.empty());
}

// A save that does not fit the loaded game, and the message it gives.
TEST_F(SavesTest, UnfitSavesChangeNothing) {
  // A save of another game, in a file of one's own.
  Game other{stage, {}};
  other.Load(WriteGame("inna.mud", {"[Projekt]", "[Start]", "Typ=S", "s1e=1", "s1a=Start"}));
  other.Choose(1);
  other.SaveGame(Path("inna.save"));
  // This game's own save, then the game file changed under the same name.
  game.Choose(1);
  game.SaveGame();
  std::vector<std::string> changed = Lines(kTower);
  changed.push_back("Dodatek=1");
  WriteGame("wieza.mud", changed);
  game.Load(m_path);
  game.Choose(3);
  // A damaged save in a file of one's own.
  WriteFile("zla.save", "Talewright Reader save 1\ngame /x\n");

  struct Case {
    const char* name;
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {"another_game", Path("inna.save"), std::string(texts::kSaveOfAnotherGame)},
      {"game_changed_since", "", std::string(texts::kSaveOfChangedGame)},
      {"damaged", Path("zla.save"), std::string(texts::kSaveDamaged) + " (wiersz 3)"},
  };
  for (const Case& c : cases) {
    const State before = Now();
    stage.Clear();
    try {
      game.RestoreGame(c.path);
      ADD_FAILURE() << c.name << ": restored";
    } catch (const tw::Error& refused) {
      EXPECT_EQ(std::string(refused.what()), c.message) << c.name;
    }
    EXPECT_EQ(Now(), before) << c.name;
    EXPECT_TRUE(stage.calls.empty()) << c.name;
  }
}

// Only what a play-through of this very game could have written is restored: its nodes as
// they are shown, the items its item nodes hand out with their own icon and description, its
// own maximum, and points only where the game gives any.
TEST_F(SavesTest, SaveThatNoPlayThroughOfTheGameWritesIsDamaged) {
  game.Choose(1);  // the key
  game.SaveGame();
  const std::string slot = game.SaveSlotPath(Game::SaveSlot::kPlayer);
  const std::string text = ReadText(slot);
  // A game without points, whose save must say 0.
  Game pointless{stage, {}};
  const std::string pointless_save = Path("bez.save");
  pointless.Load(WriteGame("bez.mud", {"[Start]", "Typ=S", "s1e=1", "s1a=Start"}));
  pointless.SaveGame(pointless_save);
  const struct {
    const char* name;
    Game& game;
    std::string path;
    const char* from;
    const char* to;
  } cases[] = {
      {"no_such_node", game, slot, "node Klucz", "node Nigdzie"},
      {"fast_node_shown", game, slot, "shown Klucz", "shown Szybki"},
      {"item_never_defined", game, slot, "item Klucz\t", "item Miecz\t"},
      {"item_defined_but_never_handed_out", game, slot, "end\n",
       "item Lina\tlina.ico\tZwyk\xC5\x82\x61\nend\n"},
      {"item_named_in_another_letter_case", game, slot, "item Klucz\t", "item klucz\t"},
      {"icon_not_the_games", game, slot, "\tklucz.ico\t", "\t/dev/zero\t"},
      {"description_not_the_games", game, slot, "\tStary\n", "\tNowy\n"},
      {"maximum_not_the_games", game, slot, "max 30", "max 2147483647"},
      {"points_in_a_game_without_any", pointless, pointless_save, "score 0", "score 5"},
  };
  for (const auto& c : cases) {
    std::string edited = c.path == slot ? text : ReadText(c.path);
    ASSERT_NE(edited.find(c.from), std::string::npos) << c.name;
    edited.replace(edited.find(c.from), std::string(c.from).size(), c.to);
    std::ofstream(c.path, std::ios::binary) << edited;
    const SceneState before = c.game.Scene();
    try {
      c.game.RestoreGame(c.path == slot ? "" : c.path);
      ADD_FAILURE() << c.name << ": restored";
    } catch (const tw::Error& refused) {
      EXPECT_EQ(std::string(refused.what()), texts::kSaveDamaged) << c.name;
    }
    EXPECT_EQ(c.game.Scene(), before) << c.name;
  }
  // The save as written is whole.
  std::ofstream(slot, std::ios::binary) << text;
  EXPECT_NO_THROW(game.RestoreGame());
}

// A restore changes the maximum when the game before it had another: here a game whose skin
// is no archive stops loading before its own maximum is read. Undo gives the earlier one
// back, with the score report that goes with it.
TEST_F(SavesTest, UndoOfARestoreBringsBackTheMaximum) {
  WriteFile("zla.ski", "no archive");
  const std::string other = WriteGame("zla.mud", {"[Projekt]", "Skin=zla.ski", "[Start]", "Typ=E"});
  EXPECT_THROW(game.Load(other), tw::Error);
  ASSERT_EQ(game.Maximum(), 30);
  const PlaySnapshot saved{
      platform::CanonicalPath(other), game.GameSha256(), {"Start", "Start", "Start", 0}, 0, {}};
  std::ofstream(Path("zla.save"), std::ios::binary) << SaveFileText(saved);
  game.RestoreGame(Path("zla.save"));
  ASSERT_EQ(game.Maximum(), 0);
  ASSERT_FALSE(game.ScoreReport());
  game.Undo();
  EXPECT_EQ(game.Maximum(), 30);
  EXPECT_TRUE(game.ScoreReport());
}

// Every restore is a step that Undo keeps, with the whole inventory before it: a game whose
// item carries a description of a megabyte makes each step weigh that much, and the oldest
// steps go once the steps together would pass the undo list's bound.
TEST_F(SavesTest, UndoListDropsItsOldestStepsPastItsSize) {
  const std::string scroll(1 << 20, 'z');
  const std::string path = WriteGame(
      "zwoj.mud", {"[Start]", "Typ=I", "NP=Zwoj", "Jump=Start", "[@Items]", "Zwoj=%" + scroll});
  game.Load(path);
  ASSERT_EQ(game.Inventory().size(), 1u);
  game.SaveGame();
  constexpr int kRestores = 80;  // 80 MB of inventories
  for (int i = 0; i < kRestores; ++i)
    game.RestoreGame();
  EXPECT_LT(game.UndoDepth(), static_cast<std::size_t>(kRestores));
  EXPECT_GT(game.UndoDepth(), kRestores / 2u) << "only as many as the bound needs go";
}

// Opening another game whose Start leaves part of the screen as the earlier game left it (a
// fast Start the text, one of an unknown type the buttons): that part is emptied, so that
// what is shown, saved, restored and undone all belongs to the game now open.
TEST_F(SavesTest, OpenedGameOwnsItsSceneWhateverItsStart) {
  const struct {
    const char* name;
    std::vector<std::string> script;
    SceneState opened;
    const char* emptying;  // the stage call that empties what Start leaves
  } cases[] = {
      // Its own "Klucz", named as the earlier game's node on screen, is never shown by undo.
      {"fast_start",
       {"[Start]", "Typ=S", "Fast=1", "s1e=1", "s1a=Klucz", "[Klucz]", "Typ=S", "OC=1",
        "O_0=Nigdy.", "s1e=1", "s1a=Start"},
       {"Start", "", "Start", 0},
       "SetText[]"},
      {"start_of_unknown_type",
       {"[Start]", "Typ=X", "OC=1", "O_0=Nowa."},
       {"Start", "Start", "", 0},
       "SelectActionPage Blank"},
  };
  for (const auto& c : cases) {
    game.Load(m_path);
    game.Choose(1);  // the key's node: its text, picture and item page
    stage.chosen_file = WriteGame(std::string(c.name) + ".mud", c.script);
    stage.Clear();
    game.OpenGame();
    const std::size_t opened_depth = game.UndoDepth();  // what Undo takes back over the open
    EXPECT_EQ(game.Scene(), c.opened) << c.name;
    EXPECT_NE(std::find(stage.calls.begin(), stage.calls.end(), c.emptying), stage.calls.end())
        << c.name;
    game.SaveGame();
    EXPECT_NO_THROW(game.RestoreGame()) << c.name;
    EXPECT_EQ(game.Scene(), c.opened) << c.name;
    game.Choose(1);  // a move where Start offers one
    while (game.UndoDepth() > opened_depth)
      game.Undo();  // over the move and the restore
    EXPECT_EQ(game.Scene(), c.opened) << c.name;
  }
}

TEST_F(SavesTest, ClosingSavesWhatOpeningOffers) {
  game.SetAutosave(true);
  const std::string autosave = game.SaveSlotPath(Game::SaveSlot::kAutosave);
  // Nothing happened yet: nothing is kept.
  game.SaveOnExit();
  EXPECT_FALSE(fs::exists(autosave));
  game.Choose(1);
  game.SaveOnExit();
  ASSERT_TRUE(fs::exists(autosave));
  // The player's own slot is another file, untouched.
  EXPECT_FALSE(fs::exists(game.SaveSlotPath(Game::SaveSlot::kPlayer)));

  const std::string question = "AskYesNo " + std::string(texts::kResumeQuestion) + "Wie\xBF\x61" +
                               std::string(texts::kResumeQuestionEnd);
  for (const bool yes : {false, true}) {
    if (!yes)
      fs::copy_file(autosave, Path("autosave.copy"));
    else
      fs::copy_file(Path("autosave.copy"), autosave);
    RecordingStage later_stage;
    Game later{later_stage, {}};
    later.SetAutosave(true);
    later.Load(m_path);
    later_stage.answers = {yes};
    later_stage.Clear();
    later.OfferAutosave();
    ASSERT_FALSE(later_stage.calls.empty());
    EXPECT_EQ(later_stage.calls.front(), question);
    // No starts afresh; Yes goes on, and the slot holds where it goes on from until a move.
    EXPECT_EQ(fs::exists(autosave), yes);
    EXPECT_EQ(later.CurrentNode(), yes ? "Klucz" : "Start");
    EXPECT_EQ(later.Inventory().size(), yes ? 1u : 0u);
    // Undo does not step back over the start of this play-through.
    EXPECT_EQ(later.UndoDepth(), 0u);
  }
}

TEST_F(SavesTest, UnusableAutosaveGoesWithItsMessage) {
  game.SetAutosave(true);
  game.Choose(1);
  game.SaveOnExit();
  const std::string autosave = game.SaveSlotPath(Game::SaveSlot::kAutosave);
  std::ofstream(autosave, std::ios::binary) << "Talewright Reader save 1\n";
  stage.Clear();
  EXPECT_THROW(game.OfferAutosave(), SaveFileDamaged);
  EXPECT_TRUE(stage.calls.empty()) << "no question";
  EXPECT_FALSE(fs::exists(autosave));
}

TEST_F(SavesTest, OpenCommandOffersTheAutosave) {
  game.SetAutosave(true);
  game.Choose(1);
  game.SaveOnExit();
  game.Load(m_path);
  stage.chosen_file = m_path;
  stage.answers = {true};
  game.OpenGame();
  EXPECT_EQ(game.CurrentNode(), "Klucz");
}

TEST_F(SavesTest, WithoutAutosaveNothingIsKeptOrAsked) {
  game.Choose(1);
  game.SaveOnExit();
  EXPECT_FALSE(fs::exists(game.SaveSlotPath(Game::SaveSlot::kAutosave)));
  EXPECT_FALSE(fs::exists(Path("data")));
}

}  // namespace
}  // namespace tw::engine::testing
