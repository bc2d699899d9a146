/*
 * Entries sit in a vector, with a map from caption to its last entry's position: Append updates
 * the map in place, while RemoveAt shifts later positions and so rebuilds it.
 */
#include "engine/inventory_list.h"

#include <utility>

namespace tw::engine {

void InventoryList::Clear() {
  m_entries.clear();
  m_last_of.clear();
}

void InventoryList::Append(InventoryEntry entry) {
  // Taken before push_back, size() is the new entry's position; a repeated caption overwrites, so
  // FindLast finds the newest.
  m_last_of.insert_or_assign(entry.caption, m_entries.size());
  m_entries.push_back(std::move(entry));
}

int InventoryList::FindLast(std::string_view caption) const {
  const auto found = m_last_of.find(caption);
  return found == m_last_of.end() ? -1 : static_cast<int>(found->second);
}

void InventoryList::RemoveAt(std::size_t index) {
  m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
  RebuildIndex();
}

void InventoryList::RebuildIndex() {
  m_last_of.clear();
  for (std::size_t i = 0; i < m_entries.size(); ++i)
    m_last_of.insert_or_assign(m_entries[i].caption, i);
}

}  // namespace tw::engine
