#include "media/metafile_helper/test_faults.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string_view>

namespace tw::media::helper {
namespace {

bool Carries(std::span<const std::uint8_t> bytes, std::string_view marker) {
  return std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end()) != bytes.end();
}

}  // namespace

bool ActOnTestFault(std::span<const std::uint8_t> bytes, protocol::JobReply& reply) {
  if (Carries(bytes, "tw-test-fault:crash")) {
    std::raise(SIGSEGV);
  }
  if (Carries(bytes, "tw-test-fault:hang")) {
    // Busy, as a library caught in a loop would be: only the player's time limit (or the
    // processor-time limit) ends it.
    volatile bool forever = true;
    while (forever) {
    }
  }
  if (Carries(bytes, "tw-test-fault:stderr")) {
    // As the libraries' warnings do; the decoding goes on.
    std::fputs("metafile decoder: a warning, as the libraries write them\n", stderr);
    std::fflush(stderr);
  }
  if (Carries(bytes, "tw-test-fault:open")) {
    // A file that always exists, then the network.
    const int file = open("/", O_RDONLY | O_DIRECTORY);
    const int file_error = errno;
    const int network = socket(AF_INET, SOCK_STREAM, 0);
    if (file >= 0 || network >= 0) {
      reply.status = protocol::Status::kOpenAllowed;
    } else {
      reply.status = protocol::Status::kOpenDenied;
      reply.detail = file_error;
    }
    return true;
  }
  return false;
}

}  // namespace tw::media::helper
