// The best score of a game: the strongly connected components of its moves, then the longest
// path in points from Start to an end node over the components.
#include <algorithm>
#include <limits>
#include <vector>

#include "toolcore/game_graph.h"

namespace tw::tool {
namespace {

// A move that the search follows: passable, from a reachable node, to a node.
bool Followed(const NodeGraph& graph, const GraphEdge& edge) {
  return edge.passable && edge.to && graph.nodes[edge.from].reachable;
}

// The strongly connected components of the followed moves among the nodes that Start reaches,
// by Tarjan's algorithm: `of[v]` is node v's component (-1 when Start does not reach it).
// Components are numbered in reverse topological order, so Start's is the highest.
struct Components {
  std::vector<int> of;
  int count = 0;
};

Components FindComponents(const NodeGraph& graph) {
  const std::size_t nodes = graph.nodes.size();
  Components components{std::vector<int>(nodes, -1), 0};
  std::vector<int> index(nodes, -1);
  std::vector<int> low(nodes, 0);
  std::vector<bool> on_stack(nodes, false);
  std::vector<std::size_t> stack;
  int next_index = 0;
  const auto visit = [&](std::size_t v) {
    index[v] = low[v] = next_index++;
    stack.push_back(v);
    on_stack[v] = true;
  };
  // Iterative, so that a long chain of nodes cannot exhaust the stack.
  struct Frame {
    std::size_t node;
    std::size_t next_out = 0;
  };
  std::vector<Frame> frames{{*graph.start}};
  visit(*graph.start);
  while (!frames.empty()) {
    Frame& frame = frames.back();
    const std::size_t v = frame.node;
    const auto& out = graph.nodes[v].out;
    if (frame.next_out < out.size()) {
      const GraphEdge& edge = graph.edges[out[frame.next_out++]];
      if (!Followed(graph, edge)) {
        continue;
      }
      const std::size_t w = *edge.to;
      if (index[w] < 0) {
        visit(w);
        frames.push_back(Frame{w});
      } else if (on_stack[w]) {
        low[v] = std::min(low[v], index[w]);
      }
      continue;
    }
    if (low[v] == index[v]) {
      std::size_t w = 0;
      do {
        w = stack.back();
        stack.pop_back();
        on_stack[w] = false;
        components.of[w] = components.count;
      } while (w != v);
      ++components.count;
    }
    frames.pop_back();
    if (!frames.empty()) {
      const std::size_t parent = frames.back().node;
      low[parent] = std::min(low[parent], low[v]);
    }
  }
  return components;
}

}  // namespace

ScoreSearch FindBestScore(const NodeGraph& graph) {
  ScoreSearch result;
  if (!graph.start) {
    return result;
  }
  const Components components = FindComponents(graph);
  const auto component = [&](std::size_t v) { return components.of[v]; };
  bool loop_points = false;
  for (const GraphEdge& edge : graph.edges) {
    // A target that names no node is reported on its own; those points are not counted.
    if (!Followed(graph, edge) || edge.points == 0 || component(*edge.to) != component(edge.from)) {
      continue;
    }
    loop_points = true;
    if (edge.points > 0 && result.gaining_loop == nullptr) {
      result.gaining_loop = &edge;
    }
  }
  if (loop_points) {
    return result;
  }
  // The longest path in points over the components, from Start's (the highest) down.
  constexpr long long kNone = std::numeric_limits<long long>::min();
  const auto count = static_cast<std::size_t>(components.count);
  std::vector<long long> best(count, kNone);
  std::vector<std::vector<std::size_t>> members(count);
  for (std::size_t v = 0; v < graph.nodes.size(); ++v) {
    if (component(v) >= 0) {
      members[static_cast<std::size_t>(component(v))].push_back(v);
    }
  }
  best[static_cast<std::size_t>(component(*graph.start))] = 0;
  for (std::size_t c = count; c-- > 0;) {
    if (best[c] == kNone) {
      continue;
    }
    for (std::size_t v : members[c]) {
      for (std::size_t e : graph.nodes[v].out) {
        const GraphEdge& edge = graph.edges[e];
        if (!Followed(graph, edge) || component(*edge.to) == component(v)) {
          continue;
        }
        long long& there = best[static_cast<std::size_t>(component(*edge.to))];
        there = std::max(there, best[c] + edge.points);
      }
    }
  }
  long long best_end = kNone;
  for (std::size_t v = 0; v < graph.nodes.size(); ++v) {
    if (component(v) >= 0 && graph.nodes[v].kind == engine::NodeType::kEnd) {
      best_end = std::max(best_end, best[static_cast<std::size_t>(component(v))]);
    }
  }
  if (best_end != kNone) {
    result.best = best_end;
  }
  return result;
}

}  // namespace tw::tool
