#pragma once

// Little-endian reads from a byte span for the metafile checks. A read outside the span reads
// as 0 and marks the view as overrun, so a check can read its fields plainly and still never
// look outside the bytes it was given; it fails when Overrun() is true at the end.

#include <cstddef>
#include <cstdint>
#include <span>

namespace tw::media::detail {

class MetafileBytes {
 public:
  explicit MetafileBytes(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  std::size_t Size() const { return m_bytes.size(); }
  std::span<const std::uint8_t> Span() const { return m_bytes; }

  // True when `count` bytes from `offset` lie inside the span (no overflow on the way).
  bool Holds(std::uint64_t offset, std::uint64_t count) const {
    return offset <= m_bytes.size() && count <= m_bytes.size() - offset;
  }

  std::uint8_t U8(std::uint64_t offset) const {
    if (!Holds(offset, 1)) {
      m_overrun = true;
      return 0;
    }
    return m_bytes[static_cast<std::size_t>(offset)];
  }
  std::uint16_t U16(std::uint64_t offset) const {
    if (!Holds(offset, 2)) {
      m_overrun = true;
      return 0;
    }
    const auto at = static_cast<std::size_t>(offset);
    return static_cast<std::uint16_t>(m_bytes[at] | (m_bytes[at + 1] << 8));
  }
  std::uint32_t U32(std::uint64_t offset) const {
    if (!Holds(offset, 4)) {
      m_overrun = true;
      return 0;
    }
    const auto at = static_cast<std::size_t>(offset);
    return static_cast<std::uint32_t>(m_bytes[at]) |
           (static_cast<std::uint32_t>(m_bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(m_bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(m_bytes[at + 3]) << 24);
  }
  std::int16_t S16(std::uint64_t offset) const { return static_cast<std::int16_t>(U16(offset)); }
  std::int32_t S32(std::uint64_t offset) const { return static_cast<std::int32_t>(U32(offset)); }

  // The `count` bytes from `offset`; an empty view (and an overrun) when they do not fit.
  MetafileBytes Part(std::uint64_t offset, std::uint64_t count) const {
    if (!Holds(offset, count)) {
      m_overrun = true;
      return MetafileBytes({});
    }
    return MetafileBytes(
        m_bytes.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count)));
  }
  // Everything from `offset` to the end.
  MetafileBytes Rest(std::uint64_t offset) const {
    if (offset > m_bytes.size()) {
      m_overrun = true;
      return MetafileBytes({});
    }
    return MetafileBytes(m_bytes.subspan(static_cast<std::size_t>(offset)));
  }

  // True once any read or part fell outside the span.
  bool Overrun() const { return m_overrun; }

 private:
  std::span<const std::uint8_t> m_bytes;
  mutable bool m_overrun = false;
};

}  // namespace tw::media::detail
