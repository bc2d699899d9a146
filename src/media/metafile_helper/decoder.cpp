#include "media/metafile_helper/decoder.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <exception>
#include <span>
#include <vector>

#include "media/media_limits.h"
#include "media/metafile.h"
#include "media/metafile_helper/seccomp_filter.h"
#include "media/metafile_helper/test_faults.h"
#include "media/metafile_limits.h"
#include "media/metafile_protocol.h"

namespace tw::media::helper {
namespace {

namespace wire = protocol;

constexpr int kJobDescriptor = wire::kControlDescriptor;
constexpr int kUnshieldedExit = 3;

bool ReadAll(std::span<std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = read(kJobDescriptor, bytes.data() + done, bytes.size() - done);
    if (count <= 0)
      return false;
    done += static_cast<std::size_t>(count);
  }
  return true;
}

void WriteAll(std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = write(kJobDescriptor, bytes.data() + done, bytes.size() - done);
    if (count <= 0)
      return;
    done += static_cast<std::size_t>(count);
  }
}

bool Limit(int resource, rlim_t value) {
  const rlimit limit{value, value};
  return setrlimit(resource, &limit) == 0;
}

// Everything that must hold before the first byte of the metafile is read.
bool ShutOff(const Preparation& preparation) {
  // The job socket takes the control socket's place, and blocks; nothing else stays open.
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || close_range(kJobDescriptor + 1, ~0U, 0) != 0 ||
      fcntl(kJobDescriptor, F_SETFL, 0) != 0) {
    return false;
  }
  // The libraries write warnings to standard error (a font look-up that fails here, for one).
  // The player's standard error may be a file, which the decoder may not grow (the kernel ends
  // a process that tries), or a pipe nobody reads, which would block it: they go nowhere.
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nowhere < 0)
    return false;
  const bool redirected = dup2(nowhere, STDERR_FILENO) == STDERR_FILENO;
  close(nowhere);
  if (!redirected)
    return false;
  bool limited =
      Limit(RLIMIT_CPU, kMetafileCpuSeconds) && Limit(RLIMIT_CORE, 0) && Limit(RLIMIT_FSIZE, 0);
  // Sanitizer builds reserve more address space than any limit would allow.
  if (preparation.AddressSpaceLimit() != 0)
    limited = limited && Limit(RLIMIT_AS, preparation.AddressSpaceLimit());
  return limited && InstallDecoderFilter();
}

wire::JobReply Decode(wire::Kind kind, std::span<const std::uint8_t> bytes,
                      Preparation& preparation, QImage& image) {
  wire::JobReply reply;
  if (ActOnTestFault(bytes, reply))
    return reply;
  try {
    image = kind == wire::Kind::Wmf ? preparation.Wmf().Render(bytes) : DecodeEmf(bytes);
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
      image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!image.isNull() && PictureSizeAllowed(image.width(), image.height())) {
      reply.status = wire::Status::kDecoded;
      reply.width = static_cast<std::uint32_t>(image.width());
      reply.height = static_cast<std::uint32_t>(image.height());
    }
  } catch (const std::exception&) {
    image = QImage();
  }
  return reply;
}

}  // namespace

void RunDecoder(int job_socket, Preparation& preparation) {
  if (dup2(job_socket, kJobDescriptor) != kJobDescriptor || !ShutOff(preparation))
    _exit(kUnshieldedExit);

  wire::JobRequest request;
  if (!ReadAll({reinterpret_cast<std::uint8_t*>(&request), sizeof request}) ||
      request.magic != wire::kMagic ||
      (request.kind != wire::Kind::Wmf && request.kind != wire::Kind::Emf) ||
      request.size > kMaxMediaFileBytes) {
    _exit(0);
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(request.size));
  if (!ReadAll(bytes))
    _exit(0);

  QImage image;
  const wire::JobReply reply = Decode(request.kind, bytes, preparation, image);
  WriteAll({reinterpret_cast<const std::uint8_t*>(&reply), sizeof reply});
  if (reply.status == wire::Status::kDecoded) {
    // Scan lines of a 32-bit image have no padding: the pixels are one block.
    WriteAll({image.constBits(), static_cast<std::size_t>(image.sizeInBytes())});
  }
  _exit(0);
}

}  // namespace tw::media::helper
