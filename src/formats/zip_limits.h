#pragma once

#include <cstddef>
#include <cstdint>

namespace tw::formats {

// Limits and fixed sizes of the skin archive reader, in one place.

// The stored member name length the directory handles; a record with a longer name is skipped.
inline constexpr std::size_t kMaxMemberNameLength = 263;
// The most bytes one extraction produces, whatever a member declares: skins are a few hundred
// kilobytes, and a hostile archive must not make the player allocate without bound.
inline constexpr std::size_t kMaxMemberOutput = 64 * 1024 * 1024;
// Chained look-up buckets of the directory.
inline constexpr std::size_t kDirectoryBuckets = 1021;
// The highest "version needed to extract" the reader handles (2.0: Deflate and the
// traditional encryption).
inline constexpr unsigned kMaxVersionNeeded = 20;

// Record layouts (fixed parts, in bytes).
inline constexpr std::size_t kEndRecordSize = 22;
inline constexpr std::size_t kCentralRecordSize = 46;
inline constexpr std::size_t kLocalHeaderSize = 30;

// The end-record search: the first backward window and the largest one.
inline constexpr std::size_t kFirstSearchWindow = 512;
inline constexpr std::size_t kMaxSearchWindow = 64 * 1024;
// Each further window ends this many bytes after the start of the one before.
inline constexpr std::size_t kSearchWindowOverlap = 4;

inline constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50;
inline constexpr std::uint32_t kCentralRecordSignature = 0x02014B50;
inline constexpr std::uint32_t kEndRecordSignature = 0x06054B50;

// General-purpose flag bits.
inline constexpr std::uint16_t kFlagEncrypted = 0x0001;
inline constexpr std::uint16_t kFlagDataDescriptor = 0x0008;

// Compression methods the reader handles.
inline constexpr std::uint16_t kMethodStored = 0;
inline constexpr std::uint16_t kMethodDeflated = 8;

}  // namespace tw::formats
