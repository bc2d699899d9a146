#pragma once

// What the player and the metafile decoder process say to each other.
//
// The player starts the helper program once ("talewright-metafile-helper", beside the player)
// with a SOCK_SEQPACKET socket as descriptor 3: the control socket. The helper prepares
// everything a decoding needs that touches files (Qt, fonts, the libraries) and then waits.
// For each metafile the player makes a stream socket pair, sends one end over the control
// socket (one byte kForkRequest with the descriptor attached) and gets back a ForkReply. The
// forked decoder closes everything else, limits itself and shuts itself off from files and
// the network, then reads one JobRequest and its bytes from its end and answers with one
// JobReply, followed by width * height premultiplied ARGB pixels (4 bytes each, row by row)
// when the status is kDecoded. The decoder then exits.

#include <cstdint>

namespace tw::media::protocol {

inline constexpr int kControlDescriptor = 3;
inline constexpr char kForkRequest = 'F';
inline constexpr std::uint32_t kMagic = 0x54574D46;  // "TWMF"

enum class Kind : std::uint32_t { Wmf = 1, Emf = 2 };

enum class Status : std::uint32_t {
  kDecoded = 0,
  kInvalid = 1,
  // Answers of the test build of the helper only (see metafile_helper/test_faults.h).
  kOpenDenied = 100,
  kOpenAllowed = 101,
};

struct ForkReply {
  std::int32_t pid = -1;  // the decoder's process id, or -1 when fork failed
};

struct JobRequest {
  std::uint32_t magic = kMagic;
  Kind kind = Kind::Wmf;
  std::uint64_t size = 0;  // bytes of the metafile that follow
};

struct JobReply {
  std::uint32_t magic = kMagic;
  Status status = Status::kInvalid;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::int32_t detail = 0;  // kOpenDenied: the error number that open() failed with
  std::uint32_t reserved = 0;
};

}  // namespace tw::media::protocol
