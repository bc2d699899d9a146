// The loader: its steps in order, where each failure ends it, and what it leaves behind.
#include <filesystem>

#include "engine/game_fixture.h"
#include "formats/zip_reader.h"

namespace tw::engine::testing {
namespace {

using Calls = std::vector<std::string>;

const std::vector<std::string> kStartOnly = {"[Start]", "Typ=E", "OC=1", "O_0=Hello"};

std::vector<std::string> With(std::vector<std::string> header,
                              const std::vector<std::string>& rest = kStartOnly) {
  header.insert(header.begin(), "[Projekt]");
  header.insert(header.end(), rest.begin(), rest.end());
  return header;
}

class LoaderTest : public GameFixture {};

TEST_F(LoaderTest, StepsInOrder) {
  CopyData("skin_with_keys.ski", "look.ski");
  WriteFile("tune.mid", "x");
  WriteFile("Readme.txt", "x");
  std::string path = WriteGame(
      "game.mud", With({"Skin=look.ski", "Max=7", "Nazwa=Gra", "Xywa=Autor", "MIDI=tune.mid"}));
  game.SetGamePath(path);
  game.Load(path);
  EXPECT_EQ(stage.calls, (Calls{
                             "ClearInventory",
                             "ApplySkin Width=",  // the earlier (empty) skin once more
                             "ApplySkin Width=640",
                             "SetCaption Gra by Autor",
                             "PlayMusic tune.mid",
                             "SetReadmeEnabled 1",
                             "SetText[]",
                             "SelectPicturePage Nic",
                             "ClearAnimation",
                             "SetText[Hello]",
                             "SelectPicturePage Nic",
                             "SelectActionPage Koniec",
                         }));
  EXPECT_EQ(platform::CurrentDirectory(), std::filesystem::canonical(m_dir).string() + "/");
  EXPECT_EQ(game.Maximum(), 7);
  EXPECT_TRUE(game.ScoreReport());
  EXPECT_EQ(game.CurrentNode(), "Start");
  EXPECT_EQ(game.SkinModel().ReadInteger("Main", "Height", 0), 480);

  // The next load applies this game's skin first.
  stage.Clear();
  game.Load(path);
  EXPECT_EQ(stage.calls[1], "ApplySkin Width=640");
}

TEST_F(LoaderTest, MissingGameOnlyEmptiesTheInventory) {
  game.Load(Path("none.mud"));
  game.Load("");
  EXPECT_EQ(stage.calls, (Calls{"ClearInventory", "ClearInventory"}));
}

TEST_F(LoaderTest, DefaultsOfTheHeader) {
  std::string path = WriteGame("game.mud", With({}));
  game.Load(path);
  EXPECT_EQ(CallsAfter("ApplySkin Width=")[1], "SetCaption Dazaro by Xywa");
  EXPECT_FALSE(game.ScoreReport());
  EXPECT_EQ(std::count(stage.calls.begin(), stage.calls.end(), "SetReadmeEnabled 0"), 1);
}

TEST_F(LoaderTest, DefaultSkinIsWrittenToTheTemporaryDirectory) {
  std::string path = WriteGame("game.mud", With({"Skin=missing.ski"}));
  Game game_with_other_skin{stage, {'d', 'e', 'f'}};
  // A link planted at the name is replaced, the file it points to stays as it was.
  WriteFile("victim", "keep");
  std::filesystem::create_symlink(Path("victim"), Path("run/Zazud.ski"));
  // The bytes handed over are no archive: the load stops at the skin, after writing them.
  EXPECT_THROW(game_with_other_skin.Load(path), formats::ArchiveError);
  std::ifstream in(Path("run/Zazud.ski"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "def");
  std::ifstream victim(Path("victim"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "keep");
}

TEST_F(LoaderTest, SkinThatIsNoArchiveStopsTheLoadAfterTheGameModel) {
  std::string first = WriteGame("first.mud", With({"Nazwa=First", "Max=3"}));
  game.Load(first);
  WriteFile("plain.ski", "just text");
  std::string second =
      WriteGame("second.mud", With({"Nazwa=Second", "Skin=plain.ski"}, {"[Start]", "Typ=S"}));
  stage.Clear();
  try {
    game.Load(second);
    FAIL() << "no failure";
  } catch (const formats::ArchiveError& e) {
    EXPECT_EQ(e.Code(), 28);
  }
  EXPECT_EQ(stage.calls, (Calls{"ClearInventory", "ApplySkin Width="}));
  EXPECT_EQ(game.GameModel().ReadString("Projekt", "Nazwa", ""), "Second");
  EXPECT_EQ(game.Maximum(), 3);
}

TEST_F(LoaderTest, ArchiveWithoutSkinFileGivesEmptySkinModel) {
  CopyData("skin_with_keys.ski", "look.ski");
  CopyData("skin_without_member.ski", "bare.ski");
  game.Load(WriteGame("a.mud", With({"Skin=look.ski"})));
  stage.Clear();
  game.Load(WriteGame("b.mud", With({"Skin=bare.ski", "Nazwa=B"})));
  EXPECT_TRUE(game.SkinModel().Sections().empty());
  ASSERT_GE(stage.calls.size(), 4u);
  EXPECT_EQ(stage.calls[1], "ApplySkin Width=640");
  EXPECT_EQ(stage.calls[2], "ApplySkin Width=");
  EXPECT_EQ(stage.calls[3], "SetCaption B by Xywa");
}

TEST_F(LoaderTest, RefusedMusicIsReportedAndTheLoadGoesOn) {
  WriteFile("tune.mid", "x");
  WriteFile("Readme.txt", "x");
  stage.fail_music = true;
  game.Load(WriteGame("game.mud", With({"MIDI=tune.mid", "Max=4"})));
  EXPECT_EQ(CallsAfter("SetCaption Dazaro by Xywa"),
            (Calls{"PlayMusic tune.mid", "ReportMediaFailure Music refused", "SetReadmeEnabled 1",
                   "SetText[]", "SelectPicturePage Nic", "ClearAnimation", "SetText[Hello]",
                   "SelectPicturePage Nic", "SelectActionPage Koniec"}));
  EXPECT_EQ(game.Maximum(), 4);
  EXPECT_EQ(game.CurrentNode(), "Start");
}

TEST_F(LoaderTest, MusicNamesGoThroughTheResolverAndMissingMusicIsSkipped) {
  std::filesystem::create_directory(Path("Sounds"));
  WriteFile("Sounds/Tune.MID", "x");
  game.Load(WriteGame("game.mud", With({"MIDI=sounds\\tune.mid"})));
  EXPECT_EQ(CallsAfter("SetCaption Dazaro by Xywa")[0], "PlayMusic Sounds/Tune.MID");
  stage.Clear();
  game.Load(WriteGame("game.mud", With({"MIDI=gone.mid"})));
  EXPECT_EQ(CallsAfter("SetCaption Dazaro by Xywa")[0], "SetReadmeEnabled 0");
}

TEST_F(LoaderTest, GameWithoutStartKeepsTheScreenAndCurrentNode) {
  game.Load(WriteGame("a.mud", With({}, {"[Start]", "Typ=I", "NP=Key", "Jump=Hall", "Fast=1",
                                         "[Hall]", "Typ=E", "[@Items]", "Key=%Key"})));
  ASSERT_EQ(game.CurrentNode(), "Hall");
  ASSERT_EQ(game.Inventory().size(), 1u);
  stage.Clear();
  game.Load(WriteGame("b.mud", With({"Nazwa=B"}, {"[Hall]", "Typ=E"})));
  EXPECT_EQ(stage.calls.back(), "SetReadmeEnabled 0");
  EXPECT_EQ(game.CurrentNode(), "Hall");
  EXPECT_TRUE(game.Inventory().empty());
}

TEST_F(LoaderTest, RelativeGamePathSurvivesTheChangeOfDirectory) {
  std::filesystem::create_directory(Path("sub"));
  WriteGame("sub/game.mud", With({}));
  platform::ChangeDirectory(m_dir);
  game.SetGamePath("sub/game.mud");
  game.Load(game.GamePath());
  ASSERT_EQ(game.CurrentNode(), "Start");
  stage.Clear();
  game.Zagrajponownie1Click();  // the current directory is sub/ now
  EXPECT_EQ(stage.calls.back(), "SelectActionPage Koniec");
}

// A file that cannot be read, deciphered or that holds no game fails before anything of the
// running game changes: its node, score, inventory, game and skin models and the current
// directory stay, and the stage is not touched.
TEST_F(LoaderTest, FailedLoadLeavesTheRunningGameAsItWas) {
  CopyData("skin_with_keys.ski", "look.ski");
  std::string running =
      WriteGame("good.mud", With({"Nazwa=Good", "Skin=look.ski", "Max=9"},
                                 {"[Start]", "Typ=S", "s1e=1", "s1a=Get", "p1=3", "[Get]", "Typ=I",
                                  "NP=Key", "[@Items]", "Key=%Key"}));
  game.SetGamePath(running);
  game.Load(running);
  game.b1Click();
  ASSERT_EQ(game.CurrentNode(), "Get");
  ASSERT_EQ(game.Inventory().size(), 1u);
  std::filesystem::create_directory(Path("other"));
  const std::string directory = platform::CurrentDirectory();

  // The same text enciphered under another passphrase.
  formats::TLb3DES other_key;
  other_key.DeriveKey("inne haslo");
  const std::string text = "[Projekt]\r\nNazwa=Other\r\n[Start]\r\nTyp=E\r\n";
  std::vector<std::uint8_t> wrong_key;
  other_key.EncipherStream(
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), wrong_key);

  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"cut_short", "abc"},
      {"wrong_key", std::string(wrong_key.begin(), wrong_key.end())},
      // Filled below: a text file that gets past the cipher's own check (its last block,
      // deciphered, counts at most 8 bytes) and deciphers to noise.
      {"text_that_deciphers_to_noise", ""},
  };
  for (const Case& c : cases) {
    std::string bytes = c.bytes;
    if (bytes.empty()) {
      formats::TLb3DES des;
      des.DeriveKey(formats::kGamePassphrase);
      for (int n = 0;; ++n) {
        std::string candidate = "Lista zakupow numer " + std::to_string(n) + "\r\n";
        std::vector<std::uint8_t> plain;
        try {
          des.DecipherStream(
              std::span(reinterpret_cast<const std::uint8_t*>(candidate.data()), candidate.size()),
              plain);
        } catch (const formats::ECipherException&) {
          continue;
        }
        bytes = candidate;
        break;
      }
    }
    WriteFile("other/bad.mud", bytes);
    stage.Clear();
    EXPECT_THROW(game.Load(Path("other/bad.mud")), formats::ECipherException) << c.name;
    EXPECT_TRUE(stage.calls.empty()) << c.name;
    EXPECT_EQ(game.CurrentNode(), "Get") << c.name;
    EXPECT_EQ(game.Score(), 3) << c.name;
    EXPECT_EQ(game.Maximum(), 9) << c.name;
    EXPECT_EQ(game.Inventory().size(), 1u) << c.name;
    EXPECT_EQ(game.GameModel().ReadString("Projekt", "Nazwa", ""), "Good") << c.name;
    EXPECT_EQ(game.SkinModel().ReadInteger("Main", "Width", 0), 640) << c.name;
    EXPECT_EQ(platform::CurrentDirectory(), directory) << c.name;
  }

  // A file that cannot be read at all (a folder of that name is no file and is never found).
  WriteFile("other/locked.mud", "whatever");
  std::filesystem::permissions(Path("other/locked.mud"), std::filesystem::perms::none);
  if (::access(Path("other/locked.mud").c_str(), R_OK) != 0) {  // root reads anything
    stage.Clear();
    EXPECT_THROW(game.Load(Path("other/locked.mud")), tw::Error);
    EXPECT_TRUE(stage.calls.empty());
    EXPECT_EQ(platform::CurrentDirectory(), directory);
  }
}

}  // namespace
}  // namespace tw::engine::testing
