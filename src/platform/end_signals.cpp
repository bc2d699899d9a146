/*
 * Catches SIGTERM, SIGHUP and SIGINT with one handler that records the last signal in g_caught and
 * writes one byte to g_notify_fd when that holds a descriptor. Each public call sets or clears the
 * descriptor before it changes the handlers, so the first signal caught already finds the new
 * value.
 */
#include "platform/end_signals.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace tw::platform {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

volatile sig_atomic_t g_caught = 0;
volatile sig_atomic_t g_notify_fd = -1;

void OnEndSignal(int signal_number) {
  // Only what a handler may do: record, write one byte, keep errno for the code it interrupted.
  const int saved_errno = errno;
  g_caught = signal_number;
  if (const int fd = g_notify_fd; fd >= 0) {
    const char byte = 1;
    // The result is ignored because a handler can do nothing about a failed write, and g_caught is
    // set either way.
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
  }
  errno = saved_errno;
}

void Install(int flags) {
  struct sigaction action {};
  action.sa_handler = &OnEndSignal;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  // Blocking all three signals while the handler runs keeps a second one from interrupting it
  // halfway.
  for (const int signal_number : kEndSignals)
    sigaddset(&action.sa_mask, signal_number);
  for (const int signal_number : kEndSignals)
    ::sigaction(signal_number, &action, nullptr);
}

}  // namespace

void ForwardEndSignals(int notify_fd) {
  g_notify_fd = notify_fd;
  Install(SA_RESTART);
}

void CatchEndSignals() {
  g_notify_fd = -1;
  Install(0);
}

void StopCatchingEndSignals() {
  g_notify_fd = -1;
  for (const int signal_number : kEndSignals)
    ::signal(signal_number, SIG_DFL);
}

int CaughtEndSignal() {
  return g_caught;
}

}  // namespace tw::platform
