// talewright-metafile-helper: decodes metafiles for the player, each in a forked process that
// is shut off from files and the network (media/metafile_sandbox.h, metafile_protocol.h).
// Started by the player with the control socket as descriptor 3 and "--serve"; not meant to
// be run by hand.
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "media/metafile_helper/decoder.h"
#include "media/metafile_helper/preparation.h"
#include "media/metafile_protocol.h"

namespace {

namespace wire = tw::media::protocol;
constexpr int kControl = wire::kControlDescriptor;

// Waits for one fork request; the job socket that came with it, or -1 when the player has
// gone (or sent something else).
int ReceiveJobSocket() {
  char request = 0;
  iovec part{&request, 1};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  ssize_t received = -1;
  do {
    received = recvmsg(kControl, &message, MSG_CMSG_CLOEXEC);
  } while (received < 0 && errno == EINTR);
  const cmsghdr* header = CMSG_FIRSTHDR(&message);
  if (received != 1 || request != wire::kForkRequest || header == nullptr ||
      header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS ||
      header->cmsg_len != CMSG_LEN(sizeof(int))) {
    return -1;
  }
  int job_socket = -1;
  std::memcpy(&job_socket, CMSG_DATA(header), sizeof(int));
  return job_socket;
}

int Serve(tw::media::helper::Preparation& preparation) {
  for (;;) {
    const int job_socket = ReceiveJobSocket();
    if (job_socket < 0)
      return 0;
    const pid_t decoder = fork();
    if (decoder == 0)
      tw::media::helper::RunDecoder(job_socket, preparation);
    close(job_socket);
    const wire::ForkReply reply{decoder > 0 ? decoder : -1};
    if (send(kControl, &reply, sizeof reply, MSG_NOSIGNAL) != sizeof reply)
      return 0;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::string_view(argv[1]) != "--serve") {
    std::fprintf(stderr, "%s: started by the player only\n", argv[0]);
    return 2;
  }
  // The helper lives no longer than the player, keeps only the control socket, and leaves its
  // finished decoders to the system to reap.
  const pid_t player = getppid();
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != player)
    return 0;
  close_range(kControl + 1, ~0U, 0);
  std::signal(SIGCHLD, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  // The player ignores SIGXFSZ to report writes past a file-size limit; its decoders, which may
  // write no file at all, are ended by the kernel at the first try, as their limit intends.
  std::signal(SIGXFSZ, SIG_DFL);
  tw::media::helper::Preparation preparation(argv[0]);
  return Serve(preparation);
}
