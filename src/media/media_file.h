#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tw::media {

// The whole content of the media file at `path`, read without ever blocking. Throws tw::Error
// "Cannot open file PATH" (the name as given) when it cannot be opened or read, and says so
// when it is no regular file or is larger than kMaxMediaFileBytes.
std::vector<std::uint8_t> ReadMediaFile(const std::string& path);

}  // namespace tw::media
