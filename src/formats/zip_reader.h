#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace tw::formats {

// A failure of the archive reader, with its numeric code (1, 2, 23, 28).
// Codes 1, 2, 23 and 28 are the reader's own vocabulary; the codes from 100 up name the
// further extraction failures (kept silent like the others by ExtractMember).
class ArchiveError : public tw::Error {
 public:
  ArchiveError(int code, const std::string& message) : tw::Error(message), m_code(code) {}
  int Code() const { return m_code; }

 private:
  int m_code;
};

inline constexpr int kNewerVersionRequired = 1;
inline constexpr int kUnsupportedMethod = 2;
inline constexpr int kFailedCrcCheck = 23;
inline constexpr int kNotPkZip = 28;
inline constexpr int kWrongPassword = 100;
inline constexpr int kDamagedMemberData = 101;
inline constexpr int kMemberDataOutOfRange = 102;

// The password every skin archive is opened with.
inline constexpr std::string_view kSkinPassword = "wrzosiwrzosykwitnielatemy";

// Reads ZIP archives held in memory: the directory when opened, one member on request.
class ZipReader {
 public:
  // Takes the archive's bytes and reads its directory. Throws ArchiveError code 28 ("Invalid
  // file - not a PKZip file") for a file that is no archive or whose directory is damaged.
  // An empty file gives an empty directory.
  void Open(std::vector<std::uint8_t> bytes);
  void Close();

  // Appends the member's uncompressed bytes to `buffer`. Silent on every failure: a missing
  // member, a wrong password, an unsupported method or version append nothing; a CRC failure
  // appends the full output.
  void ExtractMember(std::string_view name, std::vector<std::uint8_t>& buffer) const;

  // The same extraction, but throwing the ArchiveError that ExtractMember keeps silent (for
  // tools and tests). A missing member throws nothing and appends nothing.
  void ExtractMemberOrThrow(std::string_view name, std::vector<std::uint8_t>& buffer) const;

  // Whether the directory holds an item that a look-up of `name` finds.
  bool HasMember(std::string_view name) const;
  // The number of items in the directory (records with over-long names are left out).
  std::size_t ItemCount() const { return m_items.size(); }

  std::string Password{kSkinPassword};

 private:
  struct Item {
    std::string name;
    std::uint16_t version_needed = 0;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint16_t time = 0;
    std::uint16_t date = 0;
    std::uint32_t crc32 = 0;
    std::uint32_t compressed_size = 0;
    std::uint32_t uncompressed_size = 0;
    std::uint32_t local_header_offset = 0;
    std::int32_t next_in_bucket = -1;  // index into m_items, -1 ends the chain
  };

  void ReadDirectory(std::size_t end_record_at);
  void AddItem(Item item);
  const Item* FindItem(std::string_view name) const;
  // Decodes one member into `out`; throws ArchiveError for every failure but a CRC mismatch,
  // which it reports through the return value so the caller can keep the output.
  bool DecodeItem(const Item& item, std::vector<std::uint8_t>& out) const;

  std::vector<std::uint8_t> m_bytes;
  std::vector<Item> m_items;
  std::vector<std::int32_t> m_buckets;
};

}  // namespace tw::formats
