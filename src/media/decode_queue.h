#pragma once

#include <cstdint>
#include <functional>

namespace tw::media {

// Worker threads of the process that run decoding tasks in the order they were added. There
// are two queues: one at the program's own priority, for what the player waits to see, and one
// below it, for what may be needed next, so that reading ahead never takes the processor from
// the user-interface thread. The threads start with the first task and live as long as the
// process.
class DecodeQueue {
 public:
  enum class Priority { Normal, Low };

  // The process's queue of `priority`.
  static DecodeQueue& Of(Priority priority);

  using Ticket = std::uint64_t;
  // Adds `task` behind the others; any thread. The ticket names it to Remove.
  Ticket Add(std::function<void()> task);
  // Takes the task of `ticket` out when it has not started; returns whether it did.
  bool Remove(Ticket ticket);

  DecodeQueue(const DecodeQueue&) = delete;
  DecodeQueue& operator=(const DecodeQueue&) = delete;

 private:
  struct State;
  DecodeQueue(Priority priority, int threads);
  ~DecodeQueue() = delete;  // the threads may still run at exit

  State* m_state;
};

}  // namespace tw::media
