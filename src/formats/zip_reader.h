#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/error.h"

namespace tw::formats {

// A failure of the archive reader, with its numeric code (1, 2, 23, 28).
class ArchiveError : public tw::Error {
 public:
  ArchiveError(int code, const std::string& message) : tw::Error(message), m_code(code) {}
  int Code() const { return m_code; }

 private:
  int m_code;
};

// The password every skin archive is opened with.
inline constexpr std::string_view kSkinPassword = "wrzosiwrzosykwitnielatemy";

// Reads ZIP archives held in memory: the directory when opened, one member on request.
class TAbUnZipper {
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

  std::string Password{kSkinPassword};
};

}  // namespace tw::formats
