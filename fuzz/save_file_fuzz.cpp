// Feeds arbitrary bytes to the save file reader, as a damaged or planted save would reach it.
// Anything but a whole save must be refused with SaveFileDamaged and nothing else; a save that
// is read must be written back to text that reads as the same play-through, and that text must
// be the one the writer makes (one text for one save).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/file_limits.h"
#include "engine/save_file.h"

namespace {

void Require(bool condition) {
  if (!condition)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The program never reads more than this of a save.
  if (size > tw::engine::kMaxSaveFileBytes)
    return 0;
  tw::engine::PlaySnapshot read;
  try {
    read = tw::engine::ParseSaveFile(std::span<const std::uint8_t>(data, size));
  } catch (const tw::engine::SaveFileDamaged&) {
    return 0;
  }
  const std::string text = tw::engine::SaveFileText(read);
  const tw::engine::PlaySnapshot again = tw::engine::ParseSaveFile(
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  Require(again == read);
  Require(tw::engine::SaveFileText(again) == text);
  return 0;
}
