/*
 * Decodes a metafile through the helper program. Run refuses bytes that fail the WMF or EMF
 * structure check, makes a stream socket pair, and passes one end over the helper's control
 * socket, starting the helper on first use. The helper forks a decoder on that end, and Exchange
 * then sends the request header and the metafile and reads back a reply header and the pixels, all
 * before one deadline. The control state (m_control, m_helper, m_helper_ready) is set by
 * StartHelper and cleared by StopHelper. Run clears it and tries once more when a fork request
 * fails.
 */
#include "media/metafile_client.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/error.h"
#include "media/media_limits.h"
#include "media/metafile_check.h"
#include "media/metafile_limits.h"
#include "media/metafile_protocol.h"
#include "platform/files.h"

// Passed to posix_spawn so the helper inherits the player's environment.
extern char** environ;

namespace tw::media {
namespace {

using Clock = std::chrono::steady_clock;
namespace wire = protocol;

constexpr char kHelperName[] = "talewright-metafile-helper";

// A descriptor closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : m_fd(fd) {}
  ~Descriptor() { Reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  // A moved-from Descriptor holds -1, so only one owner ever closes a given descriptor.
  Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      Reset();
      m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
  }
  int Get() const { return m_fd; }
  // Hands the descriptor over without closing it; StartHelper uses this to keep its end as
  // m_control.
  int Release() { return std::exchange(m_fd, -1); }
  void Reset() {
    if (m_fd >= 0)
      close(m_fd);
    m_fd = -1;
  }

 private:
  int m_fd;
};

// Milliseconds left until `deadline`, for poll (at least 0).
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  // A deadline already past gives 0, so poll returns at once instead of waiting; for example, 30
  // ms overdue gives 0.
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits until `fd` is ready for `events` or `deadline` passes; false on time-out or error.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd entry{fd, events, 0};
    // The time left is worked out again on each pass, so a retry after EINTR never waits past the
    // deadline.
    const int ready = poll(&entry, 1, MillisecondsLeft(deadline));
    if (ready > 0)
      return true;
    if (ready == 0 || errno != EINTR)
      return false;
  }
}

enum class Transfer { kDone, kTimedOut, kClosed };

// Sends all of `bytes` on the non-blocking socket `fd` before `deadline`.
Transfer SendAll(int fd, std::span<const std::uint8_t> bytes, Clock::time_point deadline) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a closed peer into an EPIPE failure (kClosed) instead of a SIGPIPE that
    // would end the player.
    const ssize_t count = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (count > 0) {
      sent += static_cast<std::size_t>(count);
    } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      if (!WaitFor(fd, POLLOUT, deadline))
        return Transfer::kTimedOut;
    } else {
      return Transfer::kClosed;
    }
  }
  return Transfer::kDone;
}

// Receives exactly `bytes.size()` bytes from the non-blocking socket `fd` before `deadline`.
Transfer ReceiveAll(int fd, std::span<std::uint8_t> bytes, Clock::time_point deadline) {
  std::size_t received = 0;
  while (received < bytes.size()) {
    // A return of 0 is the peer closing early; it falls to kClosed, which Exchange reports as
    // kCrashed.
    const ssize_t count = recv(fd, bytes.data() + received, bytes.size() - received, 0);
    if (count > 0) {
      received += static_cast<std::size_t>(count);
    } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      if (!WaitFor(fd, POLLIN, deadline))
        return Transfer::kTimedOut;
    } else {
      return Transfer::kClosed;
    }
  }
  return Transfer::kDone;
}

template <typename T>
std::span<const std::uint8_t> BytesOf(const T& value) {
  // Views a protocol struct's own memory, so it is sent and received exactly as laid out in
  // memory.
  return {reinterpret_cast<const std::uint8_t*>(&value), sizeof value};
}

template <typename T>
std::span<std::uint8_t> BytesOf(T& value) {
  return {reinterpret_cast<std::uint8_t*>(&value), sizeof value};
}

bool WellFormed(MetafileKind kind, std::span<const std::uint8_t> bytes) {
  return kind == MetafileKind::Wmf ? WmfIsWellFormed(bytes) : EmfIsWellFormed(bytes);
}

}  // namespace

MetafileClient::MetafileClient(std::string helper_path, std::chrono::milliseconds time_limit)
    : m_helper_path(std::move(helper_path)), m_time_limit(time_limit) {}

MetafileClient::~MetafileClient() {
  StopHelper();
}

bool MetafileClient::StartHelper() {
  int sockets[2];
  // SOCK_SEQPACKET keeps message boundaries, so one recv of sizeof(ForkReply) reads exactly one
  // reply. Both ends are close-on-exec, and only the dup2'd copy reaches the helper.
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sockets) != 0)
    return false;
  Descriptor ours(sockets[0]);
  Descriptor theirs(sockets[1]);
  // The helper's end becomes its descriptor 3; one that already is 3 would keep its
  // close-on-exec flag through the spawn's dup2, so it moves out of the way first.
  if (theirs.Get() == wire::kControlDescriptor) {
    const int moved = fcntl(theirs.Get(), F_DUPFD_CLOEXEC, wire::kControlDescriptor + 1);
    if (moved < 0)
      return false;
    theirs.Reset();
    theirs = Descriptor(moved);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The helper gets no usable stdin and its stdout goes nowhere; stderr is inherited from the
  // player.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, theirs.Get(), wire::kControlDescriptor);
  char serve[] = "--serve";
  char* argv[] = {m_helper_path.data(), serve, nullptr};
  pid_t pid = -1;
  // posix_spawn reports failure through its return value. On every return path the destructors
  // close `theirs`, so after a spawn only the helper holds that end.
  const int spawned = posix_spawn(&pid, m_helper_path.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0)
    return false;
  m_helper = pid;
  m_control = ours.Release();
  // A freshly started helper has not answered yet, so its first fork reply is given the longer
  // start limit.
  m_helper_ready = false;
  return true;
}

void MetafileClient::StopHelper() {
  if (m_control >= 0)
    close(m_control);
  m_control = -1;
  if (m_helper > 0) {
    // The helper is killed and then reaped, retrying on EINTR, so it leaves no zombie. Closing
    // m_control first lets later calls see that there is no helper.
    kill(m_helper, SIGKILL);
    while (waitpid(m_helper, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  m_helper = -1;
  m_helper_ready = false;
}

pid_t MetafileClient::ForkDecoder(int job_socket) {
  // The helper is started lazily, on the first decoder asked for after a stop.
  if (m_control < 0 && !StartHelper())
    return -1;
  char request = wire::kForkRequest;
  iovec part{&request, 1};
  // The one-byte request carries job_socket as SCM_RIGHTS ancillary data, which gives the helper
  // its own copy of the descriptor.
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  cmsghdr* header = CMSG_FIRSTHDR(&message);
  header->cmsg_level = SOL_SOCKET;
  header->cmsg_type = SCM_RIGHTS;
  header->cmsg_len = CMSG_LEN(sizeof(int));
  std::memcpy(CMSG_DATA(header), &job_socket, sizeof(int));
  if (sendmsg(m_control, &message, MSG_NOSIGNAL) != 1)
    return -1;
  // The first answer waits for the helper to get ready.
  const auto deadline =
      Clock::now() + (m_helper_ready ? kMetafileHelperReplyLimit : kMetafileHelperStartLimit);
  wire::ForkReply reply;
  if (!WaitFor(m_control, POLLIN, deadline) ||
      recv(m_control, &reply, sizeof reply, MSG_DONTWAIT) != sizeof reply || reply.pid <= 0) {
    return -1;
  }
  m_helper_ready = true;
  // A worker reading ahead runs below the program; so does the decoder it asks for.
  const int nice = getpriority(PRIO_PROCESS, 0);
  if (nice > getpriority(PRIO_PROCESS, static_cast<id_t>(reply.pid))) {
    setpriority(PRIO_PROCESS, static_cast<id_t>(reply.pid), nice);
  }
  return reply.pid;
}

MetafileAnswer MetafileClient::Exchange(int job_socket, pid_t decoder, MetafileKind kind,
                                        std::span<const std::uint8_t> bytes,
                                        const MetafilePixels& pixels) {
  // A single deadline covers sending, the reply header and every pixel.
  const auto deadline = Clock::now() + m_time_limit;
  // Only a time-out kills the decoder here. The decoder is the helper's child, and the helper
  // ignores SIGCHLD, so reaping it is not this process's job.
  const auto failed = [decoder](Transfer transfer) {
    if (transfer == Transfer::kTimedOut) {
      kill(decoder, SIGKILL);
      return MetafileAnswer{MetafileOutcome::kTimedOut};
    }
    return MetafileAnswer{MetafileOutcome::kCrashed};
  };
  wire::JobRequest request;
  request.kind = kind == MetafileKind::Wmf ? wire::Kind::Wmf : wire::Kind::Emf;
  request.size = bytes.size();
  Transfer transfer = SendAll(job_socket, BytesOf(request), deadline);
  if (transfer == Transfer::kDone)
    transfer = SendAll(job_socket, bytes, deadline);
  if (transfer != Transfer::kDone)
    return failed(transfer);

  wire::JobReply reply;
  transfer = ReceiveAll(job_socket, BytesOf(reply), deadline);
  if (transfer != Transfer::kDone)
    return failed(transfer);
  // The magic is checked before any other reply field is trusted.
  if (reply.magic != wire::kMagic)
    return {MetafileOutcome::kBadAnswer};
  switch (reply.status) {
    case wire::Status::kDecoded:
      break;
    case wire::Status::kInvalid:
      return {MetafileOutcome::kRefused};
    case wire::Status::kOpenDenied:
      return {MetafileOutcome::kOpenDenied, 0, 0, reply.detail};
    case wire::Status::kOpenAllowed:
      return {MetafileOutcome::kOpenAllowed};
    default:
      return {MetafileOutcome::kBadAnswer};
  }
  // The size is checked before the casts to int and before the caller is asked for memory.
  if (!PictureSizeAllowed(reply.width, reply.height))
    return {MetafileOutcome::kBadAnswer};
  const int width = static_cast<int>(reply.width);
  const int height = static_cast<int>(reply.height);
  const std::span<std::uint8_t> destination = pixels(width, height);
  // For 100 x 50 the span must hold exactly 20000 bytes; an empty span from a refusing callback
  // fails this check.
  if (destination.size() != std::size_t{reply.width} * reply.height * 4)
    return {MetafileOutcome::kBadAnswer};
  transfer = ReceiveAll(job_socket, destination, deadline);
  if (transfer != Transfer::kDone)
    return failed(transfer);
  return {MetafileOutcome::kDecoded, width, height};
}

void MetafileClient::StartHelperNow() {
  if (m_control < 0) {
    StartHelper();
  }
}

MetafileAnswer MetafileClient::Run(MetafileKind kind, std::span<const std::uint8_t> bytes,
                                   const MetafilePixels& pixels) {
  // A refusal here costs no socket or process.
  if (!WellFormed(kind, bytes))
    return {MetafileOutcome::kRefused};
  // A helper that died or stopped answering since the last decoding is started afresh, once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    int sockets[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
      return {MetafileOutcome::kNoHelper};
    Descriptor ours(sockets[0]);
    Descriptor theirs(sockets[1]);
    // Only our end waits with time-outs; the decoder's end blocks.
    if (fcntl(ours.Get(), F_SETFL, O_NONBLOCK) != 0)
      return {MetafileOutcome::kNoHelper};
    const pid_t decoder = ForkDecoder(theirs.Get());
    // Our copy of the decoder's end is closed at once, so that when the decoder exits, recv sees
    // end of stream instead of waiting for the deadline.
    theirs.Reset();
    if (decoder > 0)
      return Exchange(ours.Get(), decoder, kind, bytes, pixels);
    // The helper is dropped so that the next pass starts a new one through ForkDecoder.
    StopHelper();
  }
  return {MetafileOutcome::kNoHelper};
}

std::string DefaultMetafileHelperPath() {
  if (const char* configured = std::getenv("TW_METAFILE_HELPER");
      configured != nullptr && *configured != '\0') {
    return configured;
  }
  // Beside the program in the build tree; installed, in the program's own libexec folder,
  // which lies at the same place relative to the player wherever the prefix is.
  const std::string beside = platform::ExecutableDirectory() + kHelperName;
  if (platform::FileExists(beside))
    return beside;
  // The build-time relative folder is joined to the running program's directory.
  return platform::ExecutableDirectory() + TW_METAFILE_HELPER_FROM_BINDIR + "/" + kHelperName;
}

}  // namespace tw::media
