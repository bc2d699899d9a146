#include "app/program/close_on_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

#include "platform/end_signals.h"

namespace tw::app {

CloseOnSignals::CloseOnSignals(std::function<void()> close, QObject* parent)
    : QObject(parent), m_close(std::move(close)) {
  int fds[2];
  // Nonblocking on both ends: the handler never waits for a full pipe, the drain never waits
  // for an empty one.
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
    return;  // no pipe: the signals keep ending the program at once
  m_read_fd = fds[0];
  m_write_fd = fds[1];
  m_notifier = new QSocketNotifier(m_read_fd, QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, [this] { Drain(); });
  platform::ForwardEndSignals(m_write_fd);
}

CloseOnSignals::~CloseOnSignals() {
  if (m_read_fd < 0)
    return;
  platform::StopCatchingEndSignals();
  delete m_notifier;
  ::close(m_read_fd);
  ::close(m_write_fd);
}

void CloseOnSignals::Drain() {
  char bytes[16];
  while (::read(m_read_fd, bytes, sizeof bytes) > 0) {
  }
  m_close();
}

}  // namespace tw::app
