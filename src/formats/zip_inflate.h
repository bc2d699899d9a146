#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tw::formats {

enum class InflateOutcome {
  kComplete,  // the stream ended, or the output reached the limit
  kDamaged,   // the data is no valid raw Deflate stream, or it stops short
};

// Inflates a raw Deflate stream (no zlib or gzip wrapper) and appends the output to `out`,
// stopping once `limit` bytes have been produced: what lies beyond is never decoded, so a
// member that inflates far past its declared size costs no more than the limit.
InflateOutcome InflateRaw(std::span<const std::uint8_t> input, std::size_t limit,
                          std::vector<std::uint8_t>& out);

}  // namespace tw::formats
