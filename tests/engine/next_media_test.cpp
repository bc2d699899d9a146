// The media of the next nodes against the engine itself: at every place of a walk, each move
// the page offers is made, its stage calls recorded and the move undone; every picture,
// animation and sound that a move showed must have been named beforehand.
#include <algorithm>
#include <random>

#include "engine/game_fixture.h"
#include "engine/next_media.h"
#include "platform/path_resolver.h"

namespace tw::engine::testing {
namespace {

using Kind = NodeMediaFile::Kind;

// The action page and its buttons as the stage was last told them.
struct ShownPage {
  std::string page = "Blank";
  bool visible[kActionButtonCount] = {};
};

ShownPage PageOf(const std::vector<std::string>& calls) {
  static const char* const kButtons[] = {"Choice1", "Choice2", "Choice3", "Choice4",
                                         "Up",      "Down",    "Left",    "Right"};
  ShownPage shown;
  for (const std::string& call : calls) {
    if (call.starts_with("SelectActionPage ")) {
      shown.page = call.substr(17);
    }
    for (std::size_t b = 0; b < kActionButtonCount; ++b) {
      const std::string prefix = std::string("SetButtonVisible ") + kButtons[b] + "=";
      if (call.starts_with(prefix)) {
        shown.visible[b] = call.substr(prefix.size()) == "1";
      }
    }
  }
  return shown;
}

// The media calls among `calls`, as the files they name.
std::vector<NodeMediaFile> MediaCalls(const std::vector<std::string>& calls) {
  const std::pair<const char*, Kind> kCalls[] = {{"LoadStillPicture ", Kind::StillPicture},
                                                 {"LoadAnimation ", Kind::Animation},
                                                 {"PlaySound ", Kind::Sound}};
  std::vector<NodeMediaFile> files;
  for (const std::string& call : calls) {
    for (const auto& [prefix, kind] : kCalls) {
      if (call.starts_with(prefix)) {
        files.push_back({kind, call.substr(std::string(prefix).size())});
      }
    }
  }
  return files;
}

std::string Describe(const NodeMediaFile& file) {
  const char* kinds[] = {"still ", "animation ", "sound "};
  return kinds[static_cast<int>(file.kind)] + file.path;
}

bool Contains(const std::vector<NodeMediaFile>& files, const NodeMediaFile& file) {
  return std::find(files.begin(), files.end(), file) != files.end();
}

class NextMediaTest : public GameFixture {
 protected:
  // One action the page offers: a button of the page, the item's button or the end's.
  struct Action {
    std::string name;
    std::function<void()> run;
  };

  std::vector<Action> Offered() {
    const ShownPage shown = PageOf(stage.calls);
    std::vector<Action> actions;
    if (shown.page == "Choices" || shown.page == "Directions") {
      const std::size_t first = shown.page == "Choices" ? 0 : 4;
      for (std::size_t b = first; b < first + 4; ++b) {
        if (shown.visible[b]) {
          const auto button = static_cast<ActionButton>(b);
          actions.push_back(
              {"button " + std::to_string(b), [this, button] { game.Press(button); }});
        }
      }
    } else if (shown.page == "Item") {
      actions.push_back({"item", [this] { game.TakeItem(); }});
    } else if (shown.page == "End") {
      actions.push_back({"end", [this] {
                           stage.answers = {true};
                           game.FinishPlayThrough();
                         }});
    }
    return actions;
  }

  // Loads the game at `path` as the program does, so that a replay finds it again.
  void Open(const std::string& path) {
    game.SetGamePath(path);
    game.Load(path);
  }

  // Walks `steps` moves chosen by a fixed seed; at every place checks each offered move.
  void WalkAndCheck(int steps) {
    std::mt19937 route(29);
    int checked_moves = 0;
    for (int step = 0; step < steps; ++step) {
      const std::string place = game.CurrentNode();
      // By the names the stage writes them with.
      std::vector<NodeMediaFile> named = NextNodesMedia(game);
      for (NodeMediaFile& file : named) {
        file.path = platform::NameInFolder(file.path, stage.folder);
      }
      const std::vector<Action> actions = Offered();
      if (actions.empty()) {
        return;
      }
      for (const Action& action : actions) {
        if (action.name == "end") {
          continue;  // a replay cannot be undone: made below when the walk takes it
        }
        const std::size_t depth = game.UndoDepth();
        const std::size_t before = stage.calls.size();
        Run(action);
        const std::vector<NodeMediaFile> moved = MediaCalls(std::vector<std::string>(
            stage.calls.begin() + static_cast<long>(before), stage.calls.end()));
        for (const NodeMediaFile& file : moved) {
          EXPECT_TRUE(Contains(named, file))
              << place << ", " << action.name << ": " << Describe(file) << " not named";
        }
        ++checked_moves;
        if (game.UndoDepth() > depth) {
          game.Undo();
        }
        ASSERT_EQ(game.CurrentNode(), place) << action.name;
      }
      const Action& taken = actions[route() % actions.size()];
      const std::size_t before = stage.calls.size();
      Run(taken);
      if (taken.name == "end") {
        for (const NodeMediaFile& file : MediaCalls(std::vector<std::string>(
                 stage.calls.begin() + static_cast<long>(before), stage.calls.end()))) {
          EXPECT_TRUE(Contains(named, file)) << place << ", replay: " << Describe(file);
        }
      }
    }
    EXPECT_GT(checked_moves, steps) << "the walk offered moves";
  }

  // A move that fails halfway (an item chain that loops) has shown what it showed by then;
  // the front end's guard reports the failure.
  static void Run(const Action& action) {
    try {
      action.run();
    } catch (const std::exception&) {
    }
  }
};

TEST_F(NextMediaTest, DemoMovesShowOnlyTheMediaNamedBeforehand) {
  Open(std::string(TW_SOURCE_DIR) + "/demo/demo.mud");
  WalkAndCheck(300);
}

// Item nodes that pass the player on (held, undefined and fast new items, one handed out twice
// in a chain, a chain that loops), a fast node, a node of unknown type that keeps the page
// before, a move whose item is missing, animations by the name's letter case, the end.
TEST_F(NextMediaTest, ItemChainsFastNodesAndTheEndShowOnlyTheMediaNamedBeforehand) {
  for (const char* name :
       {"a.jpg", "b.bmp", "c.gif", "d.GIF", "e.wav", "f.wmf", "g.jpg", "h.jpg", "fast.jpg"}) {
    WriteFile(name, "x");
  }
  Open(WriteGame(
      "chains.mud",
      {"[Projekt]", "[@Items]", "Key=%\"A key\"", "Coin=%\"A coin\"",
       // Start: four choices into the chains, one needing the key.
       "[Start]", "Typ=S", "OC=1", "O_0=Start", "Rys=a.jpg", "Snd=e.wav", "s1e=1", "s1a=Fast1",
       "s2e=1", "s2a=Give", "s3e=1", "s3a=Loop1", "s4e=1", "s4a=Locked", "W4P=Key",
       // A fast new item passes on at once, the same item again is held by then.
       "[Fast1]", "Typ=I", "Fast=1", "NP=Coin", "Jump=Again", "Rys=fast.jpg", "[Again]", "Typ=I",
       "NP=Coin", "Jump=Odd", "Rys=b.bmp",
       // Unknown type: the page of the node before stays, its moves read from this node.
       "[Odd]", "Typ=X", "OC=1", "O_0=Odd", "Rys=c.gif", "s1a=Start", "s2a=Give", "gjmp=End",
       // A new item stops on the item page; taking it goes on.
       "[Give]", "Typ=I", "NP=Key", "Jump=Directions", "Rys=d.GIF", "OC=1", "O_0=Give",
       "[Directions]", "Typ=K", "OC=1", "O_0=Dirs", "Rys=f.wmf", "ge=1", "gjmp=End", "de=1",
       "djmp=Start", "le=1", "ljmp=Undefined", "re=0", "rjmp=Hidden", "[Undefined]", "Typ=I",
       "NP=Nothing", "Jump=Start", "Rys=g.jpg", "Snd=e.wav", "[Hidden]", "Typ=S", "Rys=b.bmp",
       "[Loop1]", "Typ=I", "NP=Coin", "Jump=Loop2", "Rys=a.jpg", "[Loop2]", "Typ=I", "NP=Coin",
       "Jump=LOOP1", "Rys=b.bmp", "[Locked]", "Typ=S", "OC=1", "O_0=Locked", "Rys=h.jpg", "s1e=1",
       "s1a=Start", "[End]", "Typ=E", "OC=1", "O_0=End", "Rys=g.jpg"}));
  // Start's own media, then its moves': the fast node's picture never shows, the locked
  // node's move shows only a banner, the looping chain shows what it shows before its loop.
  EXPECT_EQ(NextNodesMedia(game),
            (std::vector<NodeMediaFile>{{Kind::StillPicture, Path("a.jpg")},
                                        {Kind::Sound, Path("e.wav")},
                                        {Kind::StillPicture, Path("b.bmp")},
                                        {Kind::Animation, Path("c.gif")},
                                        {Kind::StillPicture, Path("d.GIF")}}));
  WalkAndCheck(200);
}

TEST_F(NextMediaTest, NothingWithoutAGame) {
  EXPECT_TRUE(NextNodesMedia(game).empty());
}

}  // namespace
}  // namespace tw::engine::testing
