#include "media/decode_queue.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace tw::media {
namespace {

// How far below the program's own priority the low queue's threads run: at nice 10 more a
// thread gets about a tenth of the processor that one of the program's own gets beside it.
constexpr int kLowerNice = 10;
constexpr int kMaxNice = 19;

// Lowers the calling thread alone (Linux keeps a nice value for each thread).
void LowerThisThread() {
  const int nice_now = ::getpriority(PRIO_PROCESS, 0);
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()),
                std::min(kMaxNice, nice_now + kLowerNice));
}

}  // namespace

struct DecodeQueue::State {
  State(Priority queue_priority, int thread_limit)
      : priority(queue_priority), max_threads(thread_limit) {}

  Priority priority;
  int max_threads;
  std::mutex mutex;
  std::condition_variable added;
  std::deque<std::pair<Ticket, std::function<void()>>> tasks;
  Ticket next_ticket = 1;
  int threads = 0;
  int idle = 0;

  void Work() {
    if (priority == Priority::Low) {
      LowerThisThread();
    }
    std::unique_lock lock(mutex);
    for (;;) {
      ++idle;
      added.wait(lock, [this] { return !tasks.empty(); });
      --idle;
      std::function<void()> task = std::move(tasks.front().second);
      tasks.pop_front();
      lock.unlock();
      task();
      task = nullptr;  // what it holds goes before the next wait
      lock.lock();
    }
  }
};

DecodeQueue& DecodeQueue::Of(Priority priority) {
  // Made once and never ended: a task may still run while the process exits.
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  static DecodeQueue* const normal = new DecodeQueue(Priority::Normal, 2);
  static DecodeQueue* const low = new DecodeQueue(Priority::Low, std::clamp(cores - 1, 1, 4));
  return priority == Priority::Normal ? *normal : *low;
}

DecodeQueue::DecodeQueue(Priority priority, int threads) : m_state(new State(priority, threads)) {}

DecodeQueue::Ticket DecodeQueue::Add(std::function<void()> task) {
  State& state = *m_state;
  std::lock_guard lock(state.mutex);
  const Ticket ticket = state.next_ticket++;
  state.tasks.emplace_back(ticket, std::move(task));
  if (state.idle == 0 && state.threads < state.max_threads) {
    ++state.threads;
    std::thread([&state] { state.Work(); }).detach();
  } else {
    state.added.notify_one();
  }
  return ticket;
}

bool DecodeQueue::Remove(Ticket ticket) {
  State& state = *m_state;
  std::function<void()> removed;
  {
    std::lock_guard lock(state.mutex);
    const auto it = std::find_if(state.tasks.begin(), state.tasks.end(),
                                 [ticket](const auto& task) { return task.first == ticket; });
    if (it == state.tasks.end()) {
      return false;
    }
    removed = std::move(it->second);
    state.tasks.erase(it);
  }
  return true;  // what the task held goes here, outside the lock
}

}  // namespace tw::media
