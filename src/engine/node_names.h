#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tw::engine {

// The node names of one play-through, each kept once however often it is shown, undone or
// saved: the session and every undo step hold small ids instead of copies (a game may name
// its nodes with megabytes, and a play-through makes thousands of moves). A name keeps its
// spelling: names that differ in letter case are two names.
class NodeNames {
 public:
  using Id = std::uint32_t;
  // The empty name, which stands for "none".
  static constexpr Id kNone = 0;

  NodeNames();
  NodeNames(const NodeNames&) = delete;
  NodeNames& operator=(const NodeNames&) = delete;

  // The id of `name`, added when it is new; equal bytes give the same id.
  Id Intern(const std::string& name);
  // The name of `id`, which Intern gave since the last Clear. The reference stays valid until
  // Clear.
  const std::string& Name(Id id) const { return *m_names[id]; }
  // Forgets every name but the empty one; earlier ids mean nothing after it.
  void Clear();
  // How many names there are, the empty one included: every id is below it.
  std::size_t Size() const { return m_names.size(); }

 private:
  // The map's keys do not move when it grows, so m_names may point at them.
  std::unordered_map<std::string, Id> m_ids;
  std::vector<const std::string*> m_names;
};

}  // namespace tw::engine
