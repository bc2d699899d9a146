// Feeds arbitrary bytes to the skin archive reader: opening may fail only with ArchiveError,
// extraction never throws from the silent path, and no read may leave the buffer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/zip_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tw::formats::ZipReader reader;
  try {
    reader.Open(std::vector<std::uint8_t>(data, data + size));
  } catch (const tw::formats::ArchiveError&) {
    return 0;
  }
  std::vector<std::uint8_t> buffer;
  reader.ExtractMember("skin.ski", buffer);
  buffer.clear();
  try {
    reader.ExtractMemberOrThrow("SKIN.SKI", buffer);
  } catch (const tw::formats::ArchiveError&) {
  }
  return 0;
}
