// The best-score search over a game's graph: the loops (strongly connected components) that
// make a best score meaningless, and the longest path in points from Start to an end node.
#include "toolcore/game_graph.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "formats/ini_file.h"
#include "formats/lines.h"

namespace tw::tool {
namespace {

formats::IniFile Parse(const std::string& text) {
  formats::Lines lines;
  lines.SetText(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  formats::IniFile model;
  model.SetLines(lines);
  return model;
}

struct ScoreCase {
  const char* name;
  const char* game;
  std::optional<long long> best;
  const char* gaining_node;    // the node of the gaining loop's move, or nullptr
  const char* gaining_button;  // its button
};
void PrintTo(const ScoreCase& row, std::ostream* os) {
  *os << row.name;
}

const ScoreCase kScoreCases[] = {
    {"straight_path_sums_points",
     "[Start]\nTyp=S\ns1e=1\ns1a=A\np1=5\n[A]\nTyp=K\nge=1\ngjmp=End\np1=3\n[End]\nTyp=E\n", 8,
     nullptr, nullptr},
    {"best_of_two_branches",
     "[Start]\nTyp=S\ns1e=1\ns1a=A\np1=2\ns2e=1\ns2a=B\np2=7\n"
     "[A]\nTyp=S\ns1e=1\ns1a=End\np1=1\n[B]\nTyp=S\ns1e=1\ns1a=End\np1=-3\n[End]\nTyp=E\n",
     4, nullptr, nullptr},
    {"branches_joining_again_count_once",
     "[Start]\nTyp=S\ns1e=1\ns1a=A\np1=1\ns2e=1\ns2a=B\np2=2\n"
     "[A]\nTyp=S\ns1e=1\ns1a=C\n[B]\nTyp=S\ns1e=1\ns1a=C\n[C]\nTyp=K\nde=1\ndjmp=End\np2=10\n"
     "[End]\nTyp=E\n",
     12, nullptr, nullptr},
    {"loop_without_points_is_harmless",
     "[Start]\nTyp=S\ns1e=1\ns1a=A\np1=4\n[A]\nTyp=S\ns1e=1\ns1a=B\n"
     "[B]\nTyp=S\ns1e=1\ns1a=A\ns2e=1\ns2a=End\np2=1\n[End]\nTyp=E\n",
     5, nullptr, nullptr},
    {"gaining_loop_has_no_best",
     "[Start]\nTyp=S\ns1e=1\ns1a=A\n[A]\nTyp=S\ns1e=1\ns1a=Start\np1=1\ns2e=1\ns2a=End\n"
     "[End]\nTyp=E\n",
     std::nullopt, "A", "b1"},
    {"losing_loop_has_no_best_and_gains_nothing",
     "[Start]\nTyp=S\ns1e=1\ns1a=A\n[A]\nTyp=K\nle=1\nljmp=Start\np3=-1\nre=1\nrjmp=End\n"
     "[End]\nTyp=E\n",
     std::nullopt, nullptr, nullptr},
    {"loop_through_an_item_node",
     "[@Items]\nKlucz=%Key\n[Start]\nTyp=I\nNP=Klucz\nJump=A\n"
     "[A]\nTyp=S\ns1e=1\ns1a=Start\np1=3\ns2e=1\ns2a=End\n[End]\nTyp=E\n",
     std::nullopt, "A", "b1"},
    {"no_end_node_reached", "[Start]\nTyp=S\ns1e=1\ns1a=A\np1=5\n[A]\nTyp=K\n[End]\nTyp=E\n",
     std::nullopt, nullptr, nullptr},
    {"no_start_node", "[Begin]\nTyp=S\ns1e=1\ns1a=End\np1=5\n[End]\nTyp=E\n", std::nullopt, nullptr,
     nullptr},
    {"move_needing_an_item_nobody_hands_out",
     "[Start]\nTyp=S\ns1e=1\ns1a=End\np1=1\ns2e=1\ns2a=End\np2=100\nW2P=Klucz\n[End]\nTyp=E\n", 1,
     nullptr, nullptr},
    {"move_needing_an_item_handed_out_on_the_way",
     "[@Items]\nKlucz=%Key\n[Start]\nTyp=I\nNP=Klucz\nJump=A\n"
     "[A]\nTyp=S\ns1e=1\ns1a=End\np1=1\ns2e=1\ns2a=End\np2=100\nW2P=Klucz\n[End]\nTyp=E\n",
     100, nullptr, nullptr},
    {"target_that_names_no_node",
     "[Start]\nTyp=S\ns1e=1\ns1a=End\np1=1\ns2e=1\ns2a=Nowhere\np2=50\n[End]\nTyp=E\n", 1, nullptr,
     nullptr},
    {"hidden_button_is_no_move",
     "[Start]\nTyp=S\ns1e=1\ns1a=End\np1=1\ns2e=0\ns2a=End\np2=50\n[End]\nTyp=E\n", 1, nullptr,
     nullptr},
    {"unreachable_loop_is_ignored",
     "[Start]\nTyp=S\ns1e=1\ns1a=End\np1=2\n[End]\nTyp=E\n"
     "[X]\nTyp=S\ns1e=1\ns1a=Y\np1=9\n[Y]\nTyp=S\ns1e=1\ns1a=X\np1=9\n",
     2, nullptr, nullptr},
    {"start_is_the_end", "[Start]\nTyp=E\n", 0, nullptr, nullptr},
};

class ScoreTest : public testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreTest, FindsTheBestScoreOrTheLoop) {
  const ScoreCase& row = GetParam();
  const formats::IniFile model = Parse(row.game);
  const NodeGraph graph = BuildNodeGraph(model);
  const ScoreSearch search = FindBestScore(graph);
  EXPECT_EQ(search.best, row.best);
  if (row.gaining_node == nullptr) {
    EXPECT_EQ(search.gaining_loop, nullptr);
  } else {
    ASSERT_NE(search.gaining_loop, nullptr);
    EXPECT_EQ(graph.nodes[search.gaining_loop->from].name, row.gaining_node);
    EXPECT_EQ(search.gaining_loop->ButtonName(), row.gaining_button);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ScoreTest, testing::ValuesIn(kScoreCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(BestScore, LongChainIsSearchedWithoutDeepRecursion) {
  // A recursive search would need one stack frame a node. The graph is built directly: the INI
  // model's look-ups are not what this measures.
  constexpr std::size_t kNodes = 500000;
  NodeGraph graph;
  graph.nodes.resize(kNodes);
  for (std::size_t i = 0; i < kNodes; ++i) {
    graph.nodes[i].kind = i + 1 < kNodes ? engine::NodeType::kChoices : engine::NodeType::kEnd;
    graph.nodes[i].reachable = true;
    if (i + 1 < kNodes) {
      GraphEdge edge;
      edge.from = i;
      edge.to = i + 1;
      edge.points = 1;
      edge.passable = true;
      graph.nodes[i].out.push_back(graph.edges.size());
      graph.edges.push_back(edge);
    }
  }
  graph.start = 0;
  EXPECT_EQ(FindBestScore(graph).best, static_cast<long long>(kNodes - 1));
}

}  // namespace
}  // namespace tw::tool
