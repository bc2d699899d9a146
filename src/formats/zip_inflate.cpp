/*
 * Inflates raw Deflate data with zlib into the caller's vector, passing it through a fixed 64 KiB
 * local buffer and never decoding more than a byte limit. InflateStream owns the z_stream: it
 * initialises it for raw Deflate and ends it only if initialisation succeeded, so zlib's state is
 * released on every return path of InflateRaw.
 */
#include "formats/zip_inflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>

namespace tw::formats {
namespace {

constexpr std::size_t kInflateChunk = 64 * 1024;
// Negative window bits select raw Deflate, with no header or checksum; 15 is the largest window.
constexpr int kRawDeflateWindowBits = -15;

class InflateStream {
 public:
  InflateStream() { m_ok = inflateInit2(&m_stream, kRawDeflateWindowBits) == Z_OK; }
  ~InflateStream() {
    if (m_ok) {
      inflateEnd(&m_stream);
    }
  }
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;

  bool Ok() const { return m_ok; }
  z_stream& Get() { return m_stream; }

 private:
  z_stream m_stream{};
  bool m_ok = false;
};

}  // namespace

InflateOutcome InflateRaw(std::span<const std::uint8_t> input, std::size_t limit,
                          std::vector<std::uint8_t>& out) {
  InflateStream stream;
  if (!stream.Ok()) {
    return InflateOutcome::kDamaged;
  }
  z_stream& zs = stream.Get();
  // Member sizes are 32-bit fields, so the whole input fits zlib's counter; guard anyway.
  if (input.size() > std::numeric_limits<uInt>::max()) {
    return InflateOutcome::kDamaged;
  }
  zs.next_in = const_cast<Bytef*>(input.data());
  zs.avail_in = static_cast<uInt>(input.size());

  std::array<std::uint8_t, kInflateChunk> chunk;
  std::size_t produced = 0;
  while (produced < limit) {
    // The last pass asks for only what the limit leaves: a limit of 100000 gives passes of 65536
    // and 34464 bytes.
    const std::size_t room = std::min(chunk.size(), limit - produced);
    zs.next_out = chunk.data();
    zs.avail_out = static_cast<uInt>(room);
    const int result = inflate(&zs, Z_NO_FLUSH);
    const std::size_t got = room - zs.avail_out;
    out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    produced += got;
    if (result == Z_STREAM_END) {
      return InflateOutcome::kComplete;
    }
    // Z_BUF_ERROR here means the input ran out before the stream's end.
    if (result != Z_OK) {
      return InflateOutcome::kDamaged;
    }
  }
  // Reaching the limit before the stream's end counts as complete, and a limit of 0 returns
  // without calling inflate.
  return InflateOutcome::kComplete;
}

}  // namespace tw::formats
