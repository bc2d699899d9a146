// The game's folder is where the files a game names are found, whatever the process's current
// directory: a game given by a relative path is found, with its skin, music, media and readme,
// while the process works elsewhere, and no command moves the process.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string_view>

#include "engine/game_fixture.h"
#include "engine/texts.h"

namespace tw::engine::testing {
namespace {

namespace fs = std::filesystem;

// Makes `folder` the process's current directory for one scope: the tests stand where a
// player starts the program.
class InFolder {
 public:
  explicit InFolder(const fs::path& folder) : m_before(fs::current_path()) {
    fs::current_path(folder);
  }
  ~InFolder() { fs::current_path(m_before); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  fs::path m_before;
};

// The lines of a game script written with "\n" after each.
std::vector<std::string> Lines(std::string_view script) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; start < script.size(); start = end + 1) {
    end = script.find('\n', start);
    lines.emplace_back(script.substr(start, end - start));
  }
  return lines;
}

// The tower writes its picture in other letter case than its file has; its item hands out a
// key with an icon. Every file it names lies beside it in games/tower/.
constexpr std::string_view kTower =
    "[Projekt]\nNazwa=Tower\nSkin=look.ski\nMIDI=tune.mid\nMax=5\n"
    "[Start]\nTyp=S\nOC=1\nO_0=Hall\nRys=HALL.JPG\nSnd=bell.wav\ns1e=1\ns1a=Key\np1=5\n"
    "[Key]\nTyp=I\nNP=Key\nOC=1\nO_0=A key\nRys=key.jpg\n"
    "[@Items]\nKey=key.ico%Old\n";

class GameFolderTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    ::setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
    for (const char* folder : {"games/tower", "elsewhere/cellar"})
      fs::create_directories(Path(folder));
    CopyData("skin_with_keys.ski", "games/tower/look.ski");
    for (const char* name :
         {"tune.mid", "hall.jpg", "bell.wav", "key.jpg", "key.ico", "Readme.txt"})
      WriteFile(std::string("games/tower/") + name, "x");
    WriteGame("games/tower/wieza.mud", Lines(kTower));
    WriteFile("elsewhere/cellar/dark.jpg", "x");
    WriteGame("elsewhere/cellar/piwnica.mud",
              {"[Projekt]", "Nazwa=Cellar", "[Start]", "Typ=E", "Rys=dark.jpg"});
  }

  // Whether the stage was handed `call` since it was last cleared.
  bool Handed(const std::string& call) const {
    return std::find(stage.calls.begin(), stage.calls.end(), call) != stage.calls.end();
  }
};

TEST_F(GameFolderTest, GameGivenByARelativePathFindsItsFilesWhileTheProcessWorksElsewhere) {
  InFolder start(m_dir);
  const fs::path started_in = fs::current_path();
  game.SetGamePath("games/tower/wieza.mud");
  game.Load(game.GamePath());
  EXPECT_EQ(game.GameFolder(), Path("games/tower/"));
  for (const char* call :
       {"ApplySkin Width=640", "PlayMusic games/tower/tune.mid", "SetReadmeEnabled 1",
        "LoadStillPicture games/tower/hall.jpg", "PlaySound games/tower/bell.wav"}) {
    EXPECT_TRUE(Handed(call)) << call;
  }
  EXPECT_EQ(fs::current_path(), started_in);

  // Every later command finds the tower's files from another folder, which it leaves as it is.
  InFolder elsewhere(Path("elsewhere"));
  const fs::path working_in = fs::current_path();
  struct Step {
    const char* name;
    std::function<void()> run;
    std::string handed;
  };
  const Step steps[] = {
      {"move", [&] { game.Choose(1); }, "AddInventoryEntry Key|games/tower/key.ico|Old"},
      {"save", [&] { game.SaveGame(); }, "ShowBanner " + std::string(texts::kGameSaved)},
      {"replay_by_the_path_given_before", [&] { game.Replay(); },
       "LoadStillPicture games/tower/hall.jpg"},
      {"restore", [&] { game.RestoreGame(); }, "LoadStillPicture games/tower/key.jpg"},
      {"undo", [&] { game.Undo(); }, "LoadStillPicture games/tower/hall.jpg"},
      {"readme", [&] { game.ShowReadme(); }, "ShowReadme games/tower/Readme.txt"},
      {"open_by_a_relative_path",
       [&] {
         stage.chosen_file = "cellar/piwnica.mud";
         game.OpenGame();
       },
       "LoadStillPicture elsewhere/cellar/dark.jpg"},
      {"undo_into_the_game_left", [&] { game.Undo(); }, "ApplySkin Width=640"},
  };
  for (const Step& step : steps) {
    stage.Clear();
    step.run();
    EXPECT_TRUE(Handed(step.handed)) << step.name;
    EXPECT_EQ(fs::current_path(), working_in) << step.name;
  }
  EXPECT_EQ(game.GameFolder(), Path("games/tower/"));
  EXPECT_EQ(game.CurrentNode(), "Start");
}

// The save slot belongs to the game file, not to the path it was given by; a save file named
// by a relative path lies in the process's folder.
TEST_F(GameFolderTest, SaveOfAGameGivenByARelativePathRestoresFromAnotherFolder) {
  {
    InFolder start(m_dir);
    game.SetGamePath("games/tower/wieza.mud");
    game.Load(game.GamePath());
    game.Choose(1);
    game.SaveGame();
    game.SaveGame("kept.save");
  }
  EXPECT_TRUE(fs::exists(Path("kept.save")));
  EXPECT_FALSE(fs::exists(Path("games/tower/kept.save")));

  InFolder beside_the_game(Path("games/tower"));
  for (const char* saved : {"", "../../kept.save"}) {
    RecordingStage other_stage;
    other_stage.folder = m_dir + "/";
    Game other(other_stage, {});
    other.SetGamePath("wieza.mud");
    other.Load(other.GamePath());
    ASSERT_EQ(other.SaveSlotPath(Game::SaveSlot::kPlayer),
              game.SaveSlotPath(Game::SaveSlot::kPlayer));
    other.RestoreGame(saved);
    EXPECT_EQ(other.CurrentNode(), "Key") << saved;
    EXPECT_EQ(other.Score(), 5) << saved;
    ASSERT_EQ(other.Inventory().size(), 1u) << saved;
    EXPECT_EQ(other_stage.calls.back(), "ShowBanner " + std::string(texts::kGameRestored)) << saved;
    EXPECT_NE(std::find(other_stage.calls.begin(), other_stage.calls.end(),
                        "AddInventoryEntry Key|games/tower/key.ico|Old"),
              other_stage.calls.end())
        << saved;
  }
}

}  // namespace
}  // namespace tw::engine::testing
