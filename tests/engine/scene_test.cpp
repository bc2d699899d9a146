// ShowNode: the order of what it shows, a failing picture or sound reported on the way, the item
// step and the two faults mended on purpose (pass-through loops, huge line counts).
#include <filesystem>

#include "engine/game_fixture.h"
#include "engine/limits.h"

namespace tw::engine::testing {
namespace {

using Calls = std::vector<std::string>;

class SceneTest : public GameFixture {
 protected:
  // Loads a game made of `nodes` (with a Start node of type K that shows nothing) and forgets
  // the calls of the load.
  void LoadNodes(std::vector<std::string> nodes) {
    nodes.insert(nodes.begin(), {"[Projekt]", "[Start]", "Typ=K", "Fast=1"});
    game.Load(WriteGame("game.mud", nodes));
    stage.Clear();
  }
};

TEST_F(SceneTest, SituationNodeShowsTextMediaThenItsPage) {
  WriteFile("hall.jpg", "x");
  WriteFile("bell.wav", "x");
  LoadNodes({"[Hall]", "Typ=S", "OC=2", "O_0=One", "O_1=Two", "Rys=hall.jpg", "Snd=bell.wav",
             "s2e=1", "s1=A", "s2=B", "s4=D"});
  game.ShowNode("hall");
  EXPECT_EQ(stage.calls, (Calls{
                             "SetText[]",
                             "SelectPicturePage None",
                             "ClearAnimation",
                             "SetText[One|Two]",
                             "SelectPicturePage Still",
                             "LoadStillPicture hall.jpg",
                             "PlaySound bell.wav",
                             "SelectActionPage Choices",
                             "SetButtonVisible Choice1=0",
                             "SetButtonVisible Choice2=1",
                             "SetButtonVisible Choice3=0",
                             "SetButtonVisible Choice4=0",
                             "SetChoiceLabel 1=A",
                             "SetChoiceLabel 2=B",
                             "SetChoiceLabel 3=",
                             "SetChoiceLabel 4=D",
                         }));
  EXPECT_EQ(game.CurrentNode(), "hall");
}

TEST_F(SceneTest, PictureKinds) {
  std::filesystem::create_directory(Path("Pics"));
  for (const char* name : {"Pics/Flame.gif", "flame.GIF", "x.gif"})
    WriteFile(name, "x");
  struct Case {
    const char* name;
    const char* rys;
    Calls calls;
  };
  const Case cases[] = {
      {"gif_animates",
       "pics\\flame.gif",
       {"SelectPicturePage Still", "SelectPicturePage Animation", "LoadAnimation Pics/Flame.gif"}},
      {"capital_gif_is_still",
       "flame.GIF",
       {"SelectPicturePage Still", "LoadStillPicture flame.GIF"}},
      {"dot_in_folder_only",
       "x.gif\\photo",
       {"SelectPicturePage Still", "LoadStillPicture x.gif/photo"}},
      {"no_picture", "", {"SelectPicturePage None"}},
  };
  for (const Case& c : cases) {
    LoadNodes({"[N]", "Typ=X", std::string("Rys=") + c.rys});
    game.ShowNode("N");
    Calls tail(stage.calls.begin() + 4, stage.calls.end());
    EXPECT_EQ(tail, c.calls) << c.name;
  }
}

// A picture, animation or sound that fails is reported at its step; the node is still shown
// whole (the other media, the action page and its buttons), so the player can go on.
TEST_F(SceneTest, FailingMediaAreReportedAndTheNodeIsShownWhole) {
  WriteFile("hall.jpg", "x");
  WriteFile("flame.gif", "x");
  WriteFile("bell.wav", "x");
  struct Case {
    const char* name;
    const char* rys;
    const char* snd;
    std::string failing;
    Calls media;
  };
  const Case cases[] = {
      {"missing_still_picture",
       "gone.jpg",
       "bell.wav",
       "gone.jpg",
       {"SelectPicturePage Still", "LoadStillPicture gone.jpg",
        "ReportMediaFailure Cannot open file gone.jpg", "PlaySound bell.wav"}},
      {"broken_animation",
       "flame.gif",
       "bell.wav",
       "flame.gif",
       {"SelectPicturePage Still", "SelectPicturePage Animation", "LoadAnimation flame.gif",
        "ReportMediaFailure Cannot open file flame.gif", "PlaySound bell.wav"}},
      {"missing_sound",
       "hall.jpg",
       "gone.wav",
       "gone.wav",
       {"SelectPicturePage Still", "LoadStillPicture hall.jpg", "PlaySound gone.wav",
        "ReportMediaFailure Cannot open file gone.wav"}},
  };
  for (const Case& c : cases) {
    LoadNodes({"[Old]", "Typ=K", "ge=1", "gjmp=New", "p1=5", "[New]", "Typ=S", "OC=1", "O_0=Text",
               std::string("Rys=") + c.rys, std::string("Snd=") + c.snd, "s1e=1", "s1=Back",
               "s1a=Old"});
    game.ShowNode("Old");
    stage.Clear();
    stage.failing_paths = {c.failing};
    game.Walk(Direction::Up);  // nothing escapes: the move ends on the new node
    Calls expected = {"SetText[]", "SelectPicturePage None", "ClearAnimation", "SetText[Text]"};
    expected.insert(expected.end(), c.media.begin(), c.media.end());
    expected.insert(
        expected.end(),
        {"SelectActionPage Choices", "SetButtonVisible Choice1=1", "SetButtonVisible Choice2=0",
         "SetButtonVisible Choice3=0", "SetButtonVisible Choice4=0", "SetChoiceLabel 1=Back",
         "SetChoiceLabel 2=", "SetChoiceLabel 3=", "SetChoiceLabel 4="});
    EXPECT_EQ(stage.calls, expected) << c.name;
    EXPECT_EQ(game.CurrentNode(), "New") << c.name;
    EXPECT_EQ(game.Score(), 5) << c.name;
    // The new node's own button works.
    stage.failing_paths.clear();
    game.Choose(1);
    EXPECT_EQ(game.CurrentNode(), "Old") << c.name;
  }
}

TEST_F(SceneTest, FastNodeShowsOnlyItsPage) {
  LoadNodes({"[N]", "Typ=K", "Fast=1", "OC=1", "O_0=x", "Rys=a.jpg", "Snd=b.wav", "re=1"});
  game.ShowNode("N");
  EXPECT_EQ(stage.calls, (Calls{"SelectActionPage Directions", "SetButtonVisible Up=0",
                                "SetButtonVisible Down=0", "SetButtonVisible Left=0",
                                "SetButtonVisible Right=1"}));
}

TEST_F(SceneTest, MissingNodesChangeNothing) {
  LoadNodes({"[NoType]", "OC=1", "[Marked]", "Typ=@~~@"});
  for (const char* name : {"", "Nowhere", "NoType", "Marked"})
    game.ShowNode(name);
  EXPECT_TRUE(stage.calls.empty());
  EXPECT_EQ(game.CurrentNode(), "Start");
}

TEST_F(SceneTest, ItemNodeAddsItemWithResolvedIconAndBanner) {
  std::filesystem::create_directory(Path("Icons"));
  WriteFile("Icons/Lamp.ico", "x");
  LoadNodes({"[N]", "Typ=I", "Fast=1", "NP=Lamp", "Jump=M", "[M]", "Typ=E", "Fast=1", "[@Items]",
             "lamp=icons\\lamp.ico%\"A lamp\""});
  game.ShowNode("N");
  EXPECT_EQ(stage.calls,
            (Calls{"SelectActionPage Item", "AddInventoryEntry Lamp|Icons/Lamp.ico|A lamp",
                   "ShowBanner Dodano przedmot: Lamp", "SelectActionPage End"}));
  ASSERT_EQ(game.Inventory().size(), 1u);
  EXPECT_EQ(game.Inventory()[0].description, "A lamp");
  EXPECT_EQ(game.CurrentNode(), "M");
}

TEST_F(SceneTest, PassThroughLoopStopsWithError) {
  LoadNodes({"[A]", "Typ=I", "NP=Nothing", "Jump=B", "[B]", "Typ=I", "Fast=1", "NP=Lamp", "Jump=a",
             "[@Items]", "Lamp=%Lamp"});
  try {
    game.ShowNode("A");
    FAIL() << "no failure";
  } catch (const tw::Error& e) {
    // The player learns in Polish that the game is broken, and where.
    EXPECT_EQ(std::string(e.what()),
              "Gra jest uszkodzona: w\xEAz\xB3y z przedmiotami odsy\xB3\x61j\xB9 do siebie w "
              "k\xF3\xB3ko (w\xEAze\xB3 \"a\")");
  }
  EXPECT_EQ(game.Inventory().size(), 1u);  // what was done before the loop closed stays
  // The chain is forgotten once the walk has ended: the next walk is judged afresh.
  EXPECT_THROW(game.ShowNode("B"), tw::Error);
}

TEST_F(SceneTest, LongChainWithoutLoopIsWalked) {
  std::vector<std::string> nodes;
  // Far longer than any stack would hold if each node of the chain took a nested call.
  const int kChain = 100000;
  for (int i = 0; i < kChain; ++i) {
    nodes.insert(nodes.end(), {"[N" + std::to_string(i) + "]", "Typ=I", "NP=Undefined",
                               "Jump=N" + std::to_string(i + 1)});
  }
  nodes.insert(nodes.end(), {"[N" + std::to_string(kChain) + "]", "Typ=E"});
  LoadNodes(nodes);
  game.ShowNode("N0");
  EXPECT_EQ(game.CurrentNode(), "N" + std::to_string(kChain));
}

TEST_F(SceneTest, LineCountStopsAtTheHighestLineKey) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::string text;
  };
  const Case cases[] = {
      {"gap_in_the_middle", {"OC=3", "O_0=a", "O_2=c"}, "SetText[a||c]"},
      {"eleventh_line_key", {"OC=11", "O_10=k"}, "SetText[||||||||||k]"},
      {"huge_count", {"OC=2000000000", "O_0=a", "O_1=b"}, "SetText[a|b]"},
      {"count_below_keys", {"OC=1", "O_0=a", "O_1=b"}, "SetText[a]"},
      {"leading_zero_is_no_line", {"OC=5", "O_0=a", "O_03=x"}, "SetText[a]"},
      {"negative_count", {"OC=-4", "O_0=a"}, "SetText[]"},
      {"bare_line_is_no_key", {"OC=9", "O_0=a", "O_5"}, "SetText[a]"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> nodes = {"[N]", "Typ=X"};
    nodes.insert(nodes.end(), c.keys.begin(), c.keys.end());
    LoadNodes(nodes);
    game.ShowNode("N");
    ASSERT_GE(stage.calls.size(), 4u) << c.name;
    EXPECT_EQ(stage.calls[3], c.text) << c.name;
  }
}

// A line key near the largest number must not make the node build billions of empty lines:
// the text stops at the engine's line limit.
TEST_F(SceneTest, HugeLineKeyStopsAtTheLineLimit) {
  LoadNodes({"[N]", "Typ=X", "OC=2147483647", "O_0=a", "O_2147483646=z"});
  game.ShowNode("N");
  ASSERT_GE(stage.calls.size(), 4u);
  EXPECT_EQ(stage.calls[3], "SetText[a" + std::string(kMaxNodeLines - 1, '|') + "]");
}

}  // namespace
}  // namespace tw::engine::testing
