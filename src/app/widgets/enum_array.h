#pragma once

#include <array>
#include <cstddef>

namespace tw::app {

// A fixed array indexed by an enum whose values count from 0, so that a look-up from enum to
// widget is one indexing instead of a switch. A value at or past `N` throws std::out_of_range.
template <class Enum, class Value, std::size_t N>
class EnumArray {
 public:
  Value& operator[](Enum key) { return m_values.at(static_cast<std::size_t>(key)); }
  const Value& operator[](Enum key) const { return m_values.at(static_cast<std::size_t>(key)); }

 private:
  std::array<Value, N> m_values{};
};

}  // namespace tw::app
