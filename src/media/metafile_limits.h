#pragma once

// Limits of the metafile decoder process (see metafile_sandbox.h), in one place.

#include <chrono>
#include <cstddef>

namespace tw::media {

// One decoding, from the request to the last pixel, as the player waits for it.
inline constexpr std::chrono::milliseconds kMetafileTimeLimit{5000};
// Processor time the decoder process may use; the kernel ends it after that.
inline constexpr unsigned kMetafileCpuSeconds = 5;
// Address space the decoder may add to what the ready helper already holds: room for the
// largest picture (256 MB of pixels), the file itself and the libraries' own copies.
inline constexpr std::size_t kMetafileDecoderMemoryBytes = std::size_t{1024} * 1024 * 1024;
// How long the helper program may take to get ready (Qt, fonts, libraries) when it starts,
// and to answer a request to start a decoder afterwards.
inline constexpr std::chrono::milliseconds kMetafileHelperStartLimit{20000};
inline constexpr std::chrono::milliseconds kMetafileHelperReplyLimit{2000};

}  // namespace tw::media
