#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace tw::app {

// Logout, shutdown, a closed terminal or Ctrl+C (SIGTERM, SIGHUP, SIGINT) end the program as
// its own close does: the signal only writes to a pipe, and the event loop runs `close` on the
// UI thread. One a program; while it lives, it owns those signals.
class CloseOnSignals : public QObject {
 public:
  // Catches the signals from now on; `close` runs when one comes (once for signals that come
  // together).
  explicit CloseOnSignals(std::function<void()> close, QObject* parent = nullptr);
  // The signals end the program at once again.
  ~CloseOnSignals() override;

  CloseOnSignals(const CloseOnSignals&) = delete;
  CloseOnSignals& operator=(const CloseOnSignals&) = delete;

 private:
  void Drain();

  std::function<void()> m_close;
  int m_read_fd = -1;
  int m_write_fd = -1;
  QSocketNotifier* m_notifier = nullptr;
};

}  // namespace tw::app
