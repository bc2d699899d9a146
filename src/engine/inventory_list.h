#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tw::engine {

// One inventory entry: the item's name, its icon's position in the list of icons, its description,
// and its icon file as the game names it (empty for none), which a saved game brings back.
struct InventoryEntry {
  std::string caption;
  int image_index = 0;
  std::string description;
  std::string icon;

  bool operator==(const InventoryEntry&) const = default;
};

// The inventory's entries in the order they were added, with an index from caption to entry,
// so that asking for an item costs the same however many items are held (a game that hands
// out thousands of items must not take the square of that number in look-ups).
class InventoryList {
 public:
  InventoryList() = default;
  // The index counts into this object: it is never copied or moved.
  InventoryList(const InventoryList&) = delete;
  InventoryList& operator=(const InventoryList&) = delete;

  void Clear();
  // Appends `entry` at the end.
  void Append(InventoryEntry entry);
  // Index of the last entry whose caption equals `caption` byte for byte, or -1.
  int FindLast(std::string_view caption) const;
  // Removes the entry at `index` (0 <= index < Size()); later entries move up by one.
  void RemoveAt(std::size_t index);

  std::size_t Size() const { return m_entries.size(); }
  const std::vector<InventoryEntry>& Entries() const { return m_entries; }

  // How many captions look-ups have compared so far: with the index, about one a look-up.
  std::uint64_t CaptionComparisons() const { return m_comparisons; }

 private:
  // Hash and equality over caption bytes; equality counts what it compares.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  struct Equal {
    using is_transparent = void;
    std::uint64_t* comparisons;
    bool operator()(std::string_view a, std::string_view b) const {
      ++*comparisons;
      return a == b;
    }
  };
  void RebuildIndex();

  std::vector<InventoryEntry> m_entries;
  // Caption -> position of its last entry. Removals, which only a player's click makes,
  // rebuild it; appends keep it up to date.
  mutable std::uint64_t m_comparisons = 0;
  std::unordered_map<std::string, std::size_t, Hash, Equal> m_last_of{0, Hash{},
                                                                      Equal{&m_comparisons}};
};

}  // namespace tw::engine
