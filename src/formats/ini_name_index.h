#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/win1250.h"

namespace tw::formats {

// Whether two section or key names are the same name to the INI model: equal without regard
// to Windows-1250 letter case.
bool NamesEqual(std::string_view a, std::string_view b);

}  // namespace tw::formats

namespace tw::formats::detail {

// Hash of a name over its Windows-1250 upper-cased bytes: rotate the 32-bit value left by 2,
// then exclusive-or the byte in. Names that differ only in letter case hash alike.
std::uint32_t NameHash(std::string_view name);

// A hash index from name to position in a list. Each bucket chains the positions from the
// most recently added back, so a look-up finds the last of several equal names. There are at
// least 256 buckets and never fewer than positions, so a chain stays short however long the
// list (a game of twenty thousand nodes or items must not make every look-up walk hundreds of
// names); the bucket count changes no answer. The index is built on demand and must be reset
// whenever its list changes.
class NameIndex {
 public:
  static constexpr std::size_t kMinBucketCount = 256;

  bool IsBuilt() const { return !m_slots.empty(); }
  void Reset() { m_slots.clear(); }

  // Indexes positions 0..count-1 of a list; name_at(i) gives the name of position i, and
  // include(i) says whether position i takes part in look-ups at all.
  template <class NameAt, class Include>
  void Build(std::size_t count, NameAt name_at, Include include) {
    m_bucket_bits = 8;
    while ((std::size_t{1} << m_bucket_bits) < count) {
      ++m_bucket_bits;
    }
    const std::size_t buckets = std::size_t{1} << m_bucket_bits;
    m_slots.assign(buckets + count, kNone);
    for (std::size_t i = 0; i < count; ++i) {
      if (!include(i)) {
        continue;
      }
      std::int32_t& head = m_slots[Bucket(NameHash(name_at(i)))];
      m_slots[buckets + i] = head;
      head = static_cast<std::int32_t>(i);
    }
  }

  // The last position whose name equals `name` without regard to case, or -1.
  template <class NameAt>
  std::int32_t Find(std::string_view name, NameAt name_at) const {
    if (m_slots.empty()) {
      return kNone;
    }
    const std::size_t buckets = std::size_t{1} << m_bucket_bits;
    for (std::int32_t i = m_slots[Bucket(NameHash(name))]; i != kNone;
         i = m_slots[buckets + static_cast<std::size_t>(i)]) {
      if (NamesEqual(name_at(static_cast<std::size_t>(i)), name)) {
        return i;
      }
    }
    return kNone;
  }

 private:
  static constexpr std::int32_t kNone = -1;
  // The name hash spreads its bits over few positions (names that differ in their last
  // digits differ in the low bits only); a multiplicative mix spreads them over all buckets.
  std::size_t Bucket(std::uint32_t hash) const {
    constexpr std::uint32_t kGoldenRatio = 0x9E3779B1u;
    return static_cast<std::size_t>((hash * kGoldenRatio) >> (32 - m_bucket_bits));
  }

  unsigned m_bucket_bits = 8;
  // The bucket heads, then one chain link per list position: one allocation per index.
  std::vector<std::int32_t> m_slots;
};

}  // namespace tw::formats::detail
