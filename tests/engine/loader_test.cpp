// The loader: what it does in order, where each failure ends it, and what it leaves behind.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>

#include "engine/file_limits.h"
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
                             "SelectPicturePage None",
                             "ClearAnimation",
                             "SetText[Hello]",
                             "SelectPicturePage None",
                             "SelectActionPage End",
                         }));
  EXPECT_EQ(game.GameFolder(), m_dir + "/");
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
                   "SetText[]", "SelectPicturePage None", "ClearAnimation", "SetText[Hello]",
                   "SelectPicturePage None", "SelectActionPage End"}));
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

// A file that cannot be read, deciphered or that holds no game fails before anything of the
// running game changes: its node, score, inventory, game and skin models and its folder stay,
// and the stage is not touched.
TEST_F(LoaderTest, FailedLoadLeavesTheRunningGameAsItWas) {
  CopyData("skin_with_keys.ski", "look.ski");
  std::string running =
      WriteGame("good.mud", With({"Nazwa=Good", "Skin=look.ski", "Max=9"},
                                 {"[Start]", "Typ=S", "s1e=1", "s1a=Get", "p1=3", "[Get]", "Typ=I",
                                  "NP=Key", "[@Items]", "Key=%Key"}));
  game.SetGamePath(running);
  game.Load(running);
  game.Choose(1);
  ASSERT_EQ(game.CurrentNode(), "Get");
  ASSERT_EQ(game.Inventory().size(), 1u);
  std::filesystem::create_directory(Path("other"));

  // The same text enciphered under another passphrase.
  formats::GameCipher other_key;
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
      formats::GameCipher des;
      des.DeriveKey(formats::kGamePassphrase);
      for (int n = 0;; ++n) {
        std::string candidate = "Lista zakupow numer " + std::to_string(n) + "\r\n";
        std::vector<std::uint8_t> plain;
        try {
          des.DecipherStream(
              std::span(reinterpret_cast<const std::uint8_t*>(candidate.data()), candidate.size()),
              plain);
        } catch (const formats::CipherError&) {
          continue;
        }
        bytes = candidate;
        break;
      }
    }
    WriteFile("other/bad.mud", bytes);
    stage.Clear();
    EXPECT_THROW(game.Load(Path("other/bad.mud")), formats::CipherError) << c.name;
    EXPECT_TRUE(stage.calls.empty()) << c.name;
    EXPECT_EQ(game.CurrentNode(), "Get") << c.name;
    EXPECT_EQ(game.Score(), 3) << c.name;
    EXPECT_EQ(game.Maximum(), 9) << c.name;
    EXPECT_EQ(game.Inventory().size(), 1u) << c.name;
    EXPECT_EQ(game.GameModel().ReadString("Projekt", "Nazwa", ""), "Good") << c.name;
    EXPECT_EQ(game.SkinModel().ReadInteger("Main", "Width", 0), 640) << c.name;
    EXPECT_EQ(game.GameFolder(), m_dir + "/") << c.name;
  }

  // A file that cannot be read at all (a folder of that name is no file and is never found).
  WriteFile("other/locked.mud", "whatever");
  std::filesystem::permissions(Path("other/locked.mud"), std::filesystem::perms::none);
  if (::access(Path("other/locked.mud").c_str(), R_OK) != 0) {  // root reads anything
    stage.Clear();
    EXPECT_THROW(game.Load(Path("other/locked.mud")), tw::Error);
    EXPECT_TRUE(stage.calls.empty());
    EXPECT_EQ(game.GameFolder(), m_dir + "/");
  }
}

// A game handed in deciphered ahead of time (the browser's way): every load goes through the
// reader the game was given, the reader's digest becomes the game's identity, and the game
// plays exactly as its enciphered file does.
TEST_F(LoaderTest, GameFromItsReaderPlaysAsItsEncipheredFile) {
  const std::vector<std::string> script = With(
      {"Nazwa=Gra", "Max=5"},
      {"[Start]", "Typ=S", "s1e=1", "s1a=Next", "p1=5", "[Next]", "Typ=E", "OC=1", "O_0=There"});
  game.Load(WriteGame("game.mud", script));
  game.Choose(1);
  const Calls enciphered_calls = stage.calls;

  std::filesystem::create_directory(Path("plain"));
  std::string text;
  for (const std::string& line : script)
    text += line + "\r\n";
  WriteFile("plain/game.mud", text);
  WriteFile("plain/noise.mud", "[Inne]\r\nA=1\r\n");
  WriteFile("plain/refused.mud", "");
  const std::string digest(64, 'c');
  std::vector<std::string> read;
  RecordingStage plain_stage;
  Game plain_game(plain_stage, {}, [&](const std::string& path) {
    read.push_back(path);
    if (path.ends_with("refused.mud"))
      throw formats::CipherError();
    return GameScript{platform::ReadWholeFile(path, 1024), digest};
  });
  const std::string plain_path = Path("plain/game.mud");
  plain_game.SetGamePath(plain_path);
  plain_game.Load(plain_path);
  plain_game.Choose(1);
  EXPECT_EQ(plain_stage.calls, enciphered_calls);
  EXPECT_EQ(plain_game.GameSha256(), digest);
  EXPECT_EQ(plain_game.Score(), 5);

  // A replay reads the game again through the reader.
  plain_game.Replay();
  EXPECT_EQ(read, (std::vector<std::string>{plain_path, plain_path}));
  EXPECT_EQ(plain_game.CurrentNode(), "Start");

  // What the reader refuses, and a script that holds no game, leave the game as it was.
  for (const char* name : {"refused.mud", "noise.mud"}) {
    plain_stage.Clear();
    EXPECT_THROW(plain_game.Load(Path(std::string("plain/") + name)), formats::CipherError) << name;
    EXPECT_TRUE(plain_stage.calls.empty()) << name;
    EXPECT_EQ(plain_game.GameModel().ReadString("Projekt", "Nazwa", ""), "Gra") << name;
  }
}

// A game comes from anywhere: what it names as its skin, or what stands in the game file's
// place, may be endless or never answer. Each is refused at once with a message naming it.
TEST_F(LoaderTest, HostileGameAndSkinFilesAreRefusedWithoutReading) {
  ASSERT_EQ(::mkfifo(Path("pipe.mud").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(Path("pipe.ski").c_str(), 0600), 0);
  WriteFile("giant.mud", "x");
  std::filesystem::resize_file(Path("giant.mud"), 1024 * 1024 * 1024);  // sparse
  WriteFile("giant.ski", "x");
  std::filesystem::resize_file(Path("giant.ski"), kMaxSkinFileBytes + 1);
  struct Case {
    const char* name;
    std::string game;
    std::string message;
  };
  const Case cases[] = {
      {"game_is_a_fifo", Path("pipe.mud"),
       "Cannot open file \"" + Path("pipe.mud") + "\". It is not a regular file"},
      {"game_of_one_gib", Path("giant.mud"),
       "File \"" + Path("giant.mud") + "\" is too large (1024 MiB; at most 64 MiB)"},
      {"skin_is_dev_zero", WriteGame("zero.mud", With({"Skin=/dev/zero"})),
       "Cannot open file \"/dev/zero\". It is not a regular file"},
      {"skin_is_a_fifo", WriteGame("fifo.mud", With({"Skin=pipe.ski"})),
       "Cannot open file \"pipe.ski\". It is not a regular file"},
      {"skin_over_the_limit", WriteGame("big.mud", With({"Skin=giant.ski"})),
       "File \"giant.ski\" is too large (65 MiB; at most 64 MiB)"},
  };
  for (const Case& c : cases) {
    try {
      game.Load(c.game);
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const tw::Error& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.name;
    }
  }
}

// The default skin when the private temporary folder cannot take it: the built-in skin is
// still used (read from memory), and nothing is written through a link or into a folder that
// is not the user's.
class DefaultSkinFallbackTest : public LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", Path("tmp").c_str(), 1);
    std::filesystem::create_directory(Path("tmp"));
    std::filesystem::create_directory(Path("elsewhere"));
    m_private = Path("tmp/talewright-" + std::to_string(::getuid()));
    m_game_path = WriteGame("game.mud", With({"Nazwa=Gra"}));
  }
  void TearDown() override {
    ::unsetenv("TMPDIR");
    LoaderTest::TearDown();
  }

  // Loads the game with the default skin of the engine fixtures' archive: its skin file says
  // Width=640, so the skin model tells whether the built-in skin was used.
  void LoadAndExpectBuiltinSkin() {
    std::ifstream in(std::string(TW_TEST_DATA_DIR) + "/engine/skin_with_keys.ski",
                     std::ios::binary);
    std::vector<std::uint8_t> builtin((std::istreambuf_iterator<char>(in)), {});
    Game with_builtin{stage, builtin};
    ASSERT_NO_THROW(with_builtin.Load(m_game_path));
    EXPECT_EQ(with_builtin.SkinModel().ReadInteger("Main", "Width", 0), 640);
    EXPECT_EQ(stage.calls.back(), "SelectActionPage End") << "the load went on to Start";
  }
  bool Empty(const std::string& dir) const { return std::filesystem::is_empty(Path(dir)); }

  std::string m_private;
  std::string m_game_path;
};

TEST_F(DefaultSkinFallbackTest, FolderPlantedAsALinkIsNotWrittenThrough) {
  std::filesystem::create_directory_symlink(Path("elsewhere"), m_private);
  LoadAndExpectBuiltinSkin();
  EXPECT_TRUE(Empty("elsewhere"));
}

TEST_F(DefaultSkinFallbackTest, FolderOfAnotherUserIsNotWrittenInto) {
  if (::getuid() != 0)
    GTEST_SKIP() << "giving a folder away needs root";
  std::filesystem::create_directory(m_private);
  ASSERT_EQ(::chown(m_private.c_str(), 12345, 12345), 0);
  LoadAndExpectBuiltinSkin();
  EXPECT_TRUE(std::filesystem::is_empty(m_private));
}

TEST_F(DefaultSkinFallbackTest, FullFolderLeavesNothingBehind) {
  // A file size limit makes every write past a few bytes fail, as a full disk does.
  struct rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tiny = before;
  tiny.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
  LoadAndExpectBuiltinSkin();
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_TRUE(std::filesystem::is_empty(m_private)) << "no temporary file is left";
}

TEST_F(DefaultSkinFallbackTest, ReadOnlyFolder) {
  // Root writes into read-only folders, so as root the load runs in a child process that has
  // become an unprivileged user, in a folder of that user.
  constexpr uid_t kNobody = 65534;
  const bool as_root = ::getuid() == 0;
  const std::string home = as_root ? Path("nobody") : Path("self");
  std::filesystem::create_directories(home + "/tmp");
  std::filesystem::copy_file(m_game_path, home + "/game.mud");
  const uid_t user = as_root ? kNobody : ::getuid();
  const std::string private_dir = home + "/tmp/talewright-" + std::to_string(user);
  std::filesystem::create_directory(private_dir);
  if (as_root) {
    ::chmod(m_dir.c_str(), 0711);  // the user may pass through the fixture's folder
    for (const std::string& path : {home, home + "/tmp", home + "/game.mud", private_dir})
      ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
  }
  ::chmod(private_dir.c_str(), 0500);
  std::ifstream in(std::string(TW_TEST_DATA_DIR) + "/engine/skin_with_keys.ski", std::ios::binary);
  const std::vector<std::uint8_t> builtin((std::istreambuf_iterator<char>(in)), {});

  // Returns 0 when the built-in skin was used and nothing was written.
  const auto load = [&]() -> int {
    ::setenv("TMPDIR", (home + "/tmp").c_str(), 1);
    RecordingStage child_stage;
    Game with_builtin{child_stage, builtin};
    try {
      with_builtin.Load(home + "/game.mud");
    } catch (const std::exception&) {
      return 1;
    }
    if (with_builtin.SkinModel().ReadInteger("Main", "Width", 0) != 640)
      return 2;
    return std::filesystem::is_empty(private_dir) ? 0 : 3;
  };
  if (!as_root) {
    EXPECT_EQ(load(), 0);
  } else {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const bool dropped = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
      ::_exit(dropped ? load() : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1 load failed, 2 other skin, 3 file written, 4 no user";
  }
  ::chmod(private_dir.c_str(), 0700);
}

TEST_F(DefaultSkinFallbackTest, UsableFolderStillGetsTheFile) {
  LoadAndExpectBuiltinSkin();
  EXPECT_TRUE(std::filesystem::exists(m_private + "/Zazud.ski"));
}

}  // namespace
}  // namespace tw::engine::testing
