#include "formats/zip_reader.h"

#include <zlib.h>

#include <algorithm>
#include <optional>

#include "formats/pkware_crypt.h"
#include "formats/zip_bytes.h"
#include "formats/zip_inflate.h"
#include "formats/zip_limits.h"

namespace tw::formats {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr const char* kNewerVersionText = "Cannot extract file - newer version required";
constexpr const char* kUnsupportedMethodText =
    "Cannot extract file - unsupported compression method";
constexpr const char* kFailedCrcText = "Failed CRC Check";
constexpr const char* kNotPkZipText = "Invalid file - not a PKZip file";

[[noreturn]] void ThrowNotPkZip() {
  throw ArchiveError(kNotPkZip, kNotPkZipText);
}

bool HasSignature(Bytes bytes, std::size_t at, std::uint32_t signature) {
  return at <= bytes.size() && bytes.size() - at >= 4 && ReadU32(bytes, at) == signature;
}

char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiUpper(x) == AsciiUpper(y);
         });
}

// The bucket of a name: a hash of its upper-cased bytes, so that names differing only in
// letter case share a chain.
std::size_t BucketOf(std::string_view name) {
  std::uint32_t hash = 0;
  for (char c : name) {
    hash = (hash << 4) + static_cast<std::uint8_t>(AsciiUpper(c));
    const std::uint32_t high = hash & 0xF0000000u;
    if (high != 0) {
      hash ^= high >> 24;
    }
    hash &= ~high;
  }
  return hash % kDirectoryBuckets;
}

// Whether an end record at `at` is taken: its comment must fit between the record and the
// end of the file; whatever follows the comment is ignored.
bool CommentFits(Bytes bytes, std::size_t at) {
  const std::size_t comment_length = ReadU16(bytes, at + 20);
  return bytes.size() - (at + kEndRecordSize) >= comment_length;
}

// The highest end-record signature in [start, end) with a whole record before `end`.
std::optional<std::size_t> HighestSignature(Bytes bytes, std::size_t start, std::size_t end) {
  if (end < start + kEndRecordSize) {
    return std::nullopt;
  }
  for (std::size_t at = end - kEndRecordSize + 1; at-- > start;) {
    if (ReadU32(bytes, at) == kEndRecordSignature) {
      return at;
    }
  }
  return std::nullopt;
}

// Finds the end-of-central-directory record: first the last 22 bytes with no comment, then
// backward windows growing from 512 bytes to 64 KiB, each ending 4 bytes after the start of
// the one before, the last starting at the file's start. A window examines only its highest
// signature.
std::optional<std::size_t> FindEndRecord(Bytes bytes) {
  const std::size_t size = bytes.size();
  if (size < kEndRecordSize) {
    return std::nullopt;
  }
  const std::size_t last = size - kEndRecordSize;
  if (ReadU32(bytes, last) == kEndRecordSignature && ReadU16(bytes, last + 20) == 0) {
    return last;
  }
  std::size_t window = kFirstSearchWindow;
  std::size_t end = size;
  while (true) {
    const std::size_t start = end > window ? end - window : 0;
    if (auto at = HighestSignature(bytes, start, end); at && CommentFits(bytes, *at)) {
      return at;
    }
    if (start == 0) {
      return std::nullopt;
    }
    end = start + kSearchWindowOverlap;
    window = std::min(window * 2, kMaxSearchWindow);
  }
}

}  // namespace

void ZipReader::Open(std::vector<std::uint8_t> bytes) {
  Close();
  m_bytes = std::move(bytes);
  m_buckets.assign(kDirectoryBuckets, -1);
  if (m_bytes.empty()) {
    return;
  }
  try {
    const auto end_record = FindEndRecord(m_bytes);
    if (!end_record) {
      // A file starting with "PK" but without an end record would be one volume of a spanned
      // set; skin archives never are, so it is as unreadable as any other non-archive.
      ThrowNotPkZip();
    }
    ReadDirectory(*end_record);
  } catch (...) {
    Close();
    throw;
  }
}

void ZipReader::Close() {
  m_bytes.clear();
  m_items.clear();
  m_buckets.clear();
}

void ZipReader::ReadDirectory(std::size_t end_record_at) {
  const Bytes bytes = m_bytes;
  // The records are read until the read position reaches the end record; the entry counts
  // are not trusted to bound the loop.
  std::size_t at = ReadU32(bytes, end_record_at + 16);
  while (at < end_record_at) {
    if (bytes.size() - at < kCentralRecordSize ||
        !HasSignature(bytes, at, kCentralRecordSignature)) {
      ThrowNotPkZip();
    }
    const std::size_t name_length = ReadU16(bytes, at + 28);
    const std::size_t extra_length = ReadU16(bytes, at + 30);
    const std::size_t comment_length = ReadU16(bytes, at + 32);
    const std::size_t record_size =
        kCentralRecordSize + name_length + extra_length + comment_length;
    if (bytes.size() - at < record_size) {
      ThrowNotPkZip();
    }
    if (name_length <= kMaxMemberNameLength) {
      Item item;
      item.version_needed = ReadU16(bytes, at + 6);
      item.flags = ReadU16(bytes, at + 8);
      item.method = ReadU16(bytes, at + 10);
      item.time = ReadU16(bytes, at + 12);
      item.date = ReadU16(bytes, at + 14);
      item.crc32 = ReadU32(bytes, at + 16);
      item.compressed_size = ReadU32(bytes, at + 20);
      item.uncompressed_size = ReadU32(bytes, at + 24);
      item.local_header_offset = ReadU32(bytes, at + 42);
      const auto* name = bytes.data() + at + kCentralRecordSize;
      item.name.assign(name, name + name_length);
      AddItem(std::move(item));
    }
    at += record_size;
  }
}

void ZipReader::AddItem(Item item) {
  const std::size_t bucket = BucketOf(item.name);
  // A new item goes to the head of its chain, so the last of several same-named records is
  // the one a look-up finds.
  item.next_in_bucket = m_buckets[bucket];
  m_buckets[bucket] = static_cast<std::int32_t>(m_items.size());
  m_items.push_back(std::move(item));
}

const ZipReader::Item* ZipReader::FindItem(std::string_view name) const {
  if (m_buckets.empty()) {
    return nullptr;
  }
  for (std::int32_t index = m_buckets[BucketOf(name)]; index >= 0;
       index = m_items[static_cast<std::size_t>(index)].next_in_bucket) {
    const Item& item = m_items[static_cast<std::size_t>(index)];
    if (EqualIgnoringAsciiCase(item.name, name)) {
      return &item;
    }
  }
  return nullptr;
}

bool ZipReader::HasMember(std::string_view name) const {
  return FindItem(name) != nullptr;
}

bool ZipReader::DecodeItem(const Item& item, std::vector<std::uint8_t>& out) const {
  // The low byte is the version; the high byte, where set, names a host system.
  if ((item.version_needed & 0xFF) > kMaxVersionNeeded) {
    throw ArchiveError(kNewerVersionRequired, kNewerVersionText);
  }
  const Bytes bytes = m_bytes;
  const std::size_t header = item.local_header_offset;
  if (header > bytes.size() || bytes.size() - header < kLocalHeaderSize ||
      ReadU32(bytes, header) != kLocalHeaderSignature) {
    ThrowNotPkZip();
  }
  const std::uint16_t local_flags = ReadU16(bytes, header + 6);
  const std::uint16_t method = ReadU16(bytes, header + 8);
  const std::uint16_t local_time = ReadU16(bytes, header + 10);
  const std::size_t data_at =
      header + kLocalHeaderSize + ReadU16(bytes, header + 26) + ReadU16(bytes, header + 28);
  if (data_at > bytes.size() || bytes.size() - data_at < item.compressed_size) {
    throw ArchiveError(kMemberDataOutOfRange, "Member data runs past the end of the archive");
  }
  Bytes data = bytes.subspan(data_at, item.compressed_size);

  // With a data descriptor the CRC was not known when the header was written, so the
  // password check byte comes from the modification time instead.
  const std::uint32_t check_value = (local_flags & kFlagDataDescriptor)
                                        ? static_cast<std::uint32_t>(local_time) << 16
                                        : item.crc32;
  std::vector<std::uint8_t> deciphered;
  if (item.flags & kFlagEncrypted) {
    if (data.size() < kEncryptionHeaderSize) {
      throw ArchiveError(kMemberDataOutOfRange, "Member data shorter than its encryption header");
    }
    deciphered.assign(data.begin(), data.end());
    PkwareKeys keys(Password);
    keys.Decrypt(std::span(deciphered).first(kEncryptionHeaderSize));
    if (deciphered[kEncryptionHeaderSize - 1] != static_cast<std::uint8_t>(check_value >> 24)) {
      throw ArchiveError(kWrongPassword, "Wrong password");
    }
    keys.Decrypt(std::span(deciphered).subspan(kEncryptionHeaderSize));
    data = Bytes(deciphered).subspan(kEncryptionHeaderSize);
  }

  const std::size_t limit = std::min<std::size_t>(item.uncompressed_size, kMaxMemberOutput);
  switch (method) {
    case kMethodStored:
      out.assign(data.begin(),
                 data.begin() + static_cast<std::ptrdiff_t>(std::min(data.size(), limit)));
      break;
    case kMethodDeflated:
      if (InflateRaw(data, limit, out) != InflateOutcome::kComplete) {
        throw ArchiveError(kDamagedMemberData, "Damaged compressed data");
      }
      break;
    default:
      throw ArchiveError(kUnsupportedMethod, kUnsupportedMethodText);
  }
  const std::uint32_t crc = static_cast<std::uint32_t>(
      crc32(crc32(0, nullptr, 0), out.data(), static_cast<uInt>(out.size())));
  return crc == check_value || crc == item.crc32;
}

void ZipReader::ExtractMemberOrThrow(std::string_view name,
                                     std::vector<std::uint8_t>& buffer) const {
  const Item* item = FindItem(name);
  if (item == nullptr) {
    return;
  }
  std::vector<std::uint8_t> out;
  const bool crc_ok = DecodeItem(*item, out);
  // A CRC failure still leaves the whole output in the buffer.
  buffer.insert(buffer.end(), out.begin(), out.end());
  if (!crc_ok) {
    throw ArchiveError(kFailedCrcCheck, kFailedCrcText);
  }
}

void ZipReader::ExtractMember(std::string_view name, std::vector<std::uint8_t>& buffer) const {
  try {
    ExtractMemberOrThrow(name, buffer);
  } catch (const ArchiveError&) {
    // Extraction failures are silent by design: the buffer keeps what was appended.
  }
}

}  // namespace tw::formats
