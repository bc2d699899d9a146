/*
 * Ids count up from 0 in the order names are first interned; Clear interns "" again, so the empty
 * name is always id 0 (kNone).
 */
#include "engine/node_names.h"

namespace tw::engine {

NodeNames::NodeNames() {
  Clear();
}

NodeNames::Id NodeNames::Intern(const std::string& name) {
  const auto [it, added] = m_ids.try_emplace(name, static_cast<Id>(m_names.size()));
  if (added)
    m_names.push_back(&it->first);
  return it->second;
}

void NodeNames::Clear() {
  m_ids.clear();
  m_names.clear();
  Intern("");
}

}  // namespace tw::engine
