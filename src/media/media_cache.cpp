/*
 * Keeps decoded media keyed by kind and path, ranked by Prefetch's wanted list, and runs each
 * decoding as a shared Job on a DecodeQueue worker. The worker fills the job under its mutex,
 * signals it, and posts Deliver to the UI thread through the shared Link. The destructor empties
 * the Link, so a result that ends later reaches no cache. Deliver passes the result to Keep, which
 * holds it only when its stamp held and room can be made from less wanted entries, and then calls
 * the waiters. m_held is the sum of the bytes of the held results, so every step that sets or
 * clears a result adjusts it.
 */
#include "media/media_cache.h"

#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <iterator>
#include <mutex>

#include "media/decode_queue.h"
#include "media/gif_animation.h"
#include "media/media_player.h"
#include "media/metafile_sandbox.h"

namespace tw::media {
namespace {

// What a kept failure costs besides its text: the exception and the bookkeeping.
constexpr std::size_t kFailureBytes = 256;

// Any exception from the extension lookup counts as not a metafile; FailsWithoutDecoding reports
// such a request instead.
bool IsMetafile(const MediaRequest& request) {
  if (request.kind != MediaKind::StillPicture) {
    return false;
  }
  try {
    const PictureFormat format = PictureFormatFor(PictureExtension(request.path));
    return format == PictureFormat::Wmf || format == PictureFormat::Emf;
  } catch (const std::exception&) {
    return false;
  }
}

// The fixed struct size and kFailureBytes are always counted, so even a failure with no pixels
// takes a share of the bound.
std::size_t MemoryOf(const DecodedMedia& decoded) {
  std::size_t bytes = sizeof(DecodedMedia) + kFailureBytes;
  bytes += static_cast<std::size_t>(decoded.still.image.sizeInBytes());
  if (decoded.still.jpeg != nullptr) {
    bytes += decoded.still.jpeg->size();
  }
  if (decoded.animation != nullptr) {
    bytes += decoded.animation->MemoryBytes();
  }
  if (decoded.sound != nullptr) {
    bytes += PreparedSoundBytes(*decoded.sound);
  }
  return bytes;
}

}  // namespace

void DecodedMedia::ThrowFailure() const {
  if (failure) {
    std::rethrow_exception(failure);
  }
}

// A still picture whose extension names no format fails at once; for every other request only a
// missing file does.
bool FailsWithoutDecoding(const MediaRequest& request) {
  if (request.kind == MediaKind::StillPicture) {
    try {
      PictureFormatFor(PictureExtension(request.path));
    } catch (const std::exception&) {
      return true;
    }
  }
  return !StampOf(request.path).exists;
}

std::shared_ptr<const DecodedMedia> DecodeMedia(const MediaRequest& request) {
  auto decoded = std::make_shared<DecodedMedia>();
  decoded->stamp = StampOf(request.path);
  try {
    switch (request.kind) {
      case MediaKind::StillPicture:
        decoded->still = LoadPictureFor(request.path, request.view);
        break;
      case MediaKind::Animation:
        decoded->animation = std::make_shared<const GifAnimation>(LoadGifAnimation(request.path));
        break;
      case MediaKind::Sound:
        decoded->sound = PrepareSound(request.path);
        break;
    }
  } catch (...) {
    decoded->failure = std::current_exception();
  }
  // The stamp is taken before and after decoding; a difference means the file changed while it was
  // read, and Keep then drops the entry.
  decoded->stamp_trusted = StampOf(request.path) == decoded->stamp;
  decoded->bytes = MemoryOf(*decoded);
  return decoded;
}

// One decoding: queued, running, then ended and waiting to be handed over on the UI thread.
struct MediaCache::Job {
  MediaRequest request;
  DecodeQueue::Priority priority = DecodeQueue::Priority::Low;
  DecodeQueue::Ticket ticket = 0;
  std::atomic<bool> called_off{false};  // nobody wants it any longer: not decoded when it starts

  std::mutex mutex;
  std::condition_variable ended_signal;
  bool ended = false;                          // under mutex
  std::shared_ptr<const DecodedMedia> result;  // under mutex; null when called off

  // UI thread only.
  bool delivered = false;
  std::vector<Done> waiters;
};

// The workers post their results to the cache through this, which the cache empties when it
// goes: a result that ends later is dropped.
struct MediaCache::Link {
  std::mutex mutex;
  MediaCache* cache = nullptr;
};

namespace {

// Queues `job`'s decoding on the queue of its priority.
template <typename JobPointer, typename LinkPointer, typename DeliverCall>
DecodeQueue::Ticket Enqueue(const JobPointer& job, const LinkPointer& link, DeliverCall deliver) {
  // The lambda holds the job and the link by shared pointer, so both stay alive while a worker
  // runs even after the cache is gone. A job called off before it starts ends with a null result.
  return DecodeQueue::Of(job->priority).Add([job, link, deliver] {
    std::shared_ptr<const DecodedMedia> result;
    if (!job->called_off) {
      result = DecodeMedia(job->request);
    }
    {
      std::lock_guard lock(job->mutex);
      job->result = std::move(result);
      job->ended = true;
    }
    // FinishDecodes waits on this signal for `ended`.
    job->ended_signal.notify_all();
    // The post happens under the link's mutex, so the destructor, which clears `cache` under the
    // same mutex, cannot finish between the null check and the post.
    std::lock_guard lock(link->mutex);
    if (link->cache != nullptr) {
      QMetaObject::invokeMethod(
          link->cache, [cache = link->cache, job, deliver] { deliver(*cache, job); },
          Qt::QueuedConnection);
    }
  });
}

}  // namespace

MediaCache::MediaCache(std::size_t bound_bytes, QObject* parent)
    : QObject(parent), m_bound(bound_bytes), m_link(std::make_shared<Link>()) {
  m_link->cache = this;
}

// The link is cleared first so that no more results are posted. Queued jobs are called off and
// taken out of their queue, and a running job ends without reaching anyone.
MediaCache::~MediaCache() {
  {
    std::lock_guard lock(m_link->mutex);
    m_link->cache = nullptr;
  }
  for (const std::shared_ptr<Job>& job : m_jobs) {
    job->called_off = true;
    DecodeQueue::Of(job->priority).Remove(job->ticket);
  }
}

std::shared_ptr<MediaCache::Job> MediaCache::Start(const MediaRequest& request, bool waited_for) {
  auto job = std::make_shared<Job>();
  job->request = request;
  job->priority = waited_for ? DecodeQueue::Priority::Normal : DecodeQueue::Priority::Low;
  job->ticket = Enqueue(job, m_link, [](MediaCache& cache, const std::shared_ptr<Job>& ended) {
    cache.Deliver(ended);
  });
  m_jobs.push_back(job);
  return job;
}

void MediaCache::Deliver(const std::shared_ptr<Job>& job) {
  // Deliver can run twice for one job, once from the queued post and once from FinishDecodes; this
  // flag makes the second call return at once.
  if (job->delivered) {
    return;
  }
  job->delivered = true;
  std::shared_ptr<const DecodedMedia> result;
  {
    std::lock_guard lock(job->mutex);
    result = job->result;
  }
  std::erase(m_jobs, job);
  const auto entry = m_entries.find(KeyOf(job->request));
  // Only an entry that still points at this job takes the result. An entry dropped or restarted
  // meanwhile ignores it, and a null result leaves the entry with neither a job nor a result.
  if (entry != m_entries.end() && entry->second.job == job) {
    entry->second.job.reset();
    if (result != nullptr) {
      Keep(entry, result);
    }
  }
  // Last: a waiter may show a box, whose event loop hands over other results meanwhile.
  const std::vector<Done> waiters = std::move(job->waiters);
  // A called-off job has no result, so its waiters are never called.
  if (result != nullptr) {
    for (const Done& done : waiters) {
      done(result);
    }
  }
}

void MediaCache::Keep(std::map<Key, Entry>::iterator entry,
                      const std::shared_ptr<const DecodedMedia>& result) {
  if (!result->stamp_trusted) {
    m_entries.erase(entry);  // written while it was read: neither content is known
    return;
  }
  // The entry keeps no result and m_held is unchanged; the entry stays as a mark.
  if (result->bytes > m_bound) {
    entry->second.too_large = true;
    return;
  }
  // This fails when the room could only come from entries ranked as high as this one or higher;
  // the entry then goes.
  if (!MakeRoom(result->bytes, entry->second.rank)) {
    m_entries.erase(entry);
    return;
  }
  entry->second.result = result;
  m_held += result->bytes;
}

bool MediaCache::MakeRoom(std::size_t bytes, std::size_t rank) {
  // Each round drops the least wanted held entry ranked strictly below `rank`. For example, with
  // ranks 1 and 4 holding 10 bytes each, a bound of 25 and 10 bytes to add at rank 2, 30 exceeds
  // 25, so rank 4 goes; 20 then fits.
  while (m_held + bytes > m_bound) {
    auto victim = m_entries.end();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
      if (it->second.result != nullptr && it->second.rank > rank &&
          (victim == m_entries.end() || it->second.rank > victim->second.rank)) {
        victim = it;
      }
    }
    if (victim == m_entries.end()) {
      return false;
    }
    Drop(victim);
  }
  return true;
}

void MediaCache::Drop(std::map<Key, Entry>::iterator entry) {
  if (entry->second.result != nullptr) {
    m_held -= entry->second.result->bytes;
  }
  const std::shared_ptr<Job> job = entry->second.job;
  // A job that someone waits for keeps running so that its waiters still get the result. Any other
  // job is called off, and it leaves m_jobs at once only if it was still queued; a running job
  // stays there until Deliver.
  if (job != nullptr && job->waiters.empty()) {
    job->called_off = true;
    if (DecodeQueue::Of(job->priority).Remove(job->ticket)) {
      std::erase(m_jobs, job);
    }
  }
  m_entries.erase(entry);
}

void MediaCache::SetBound(std::size_t bytes) {
  m_bound = bytes;
  while (m_held > m_bound) {
    auto victim = m_entries.end();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
      // Unlike MakeRoom, no rank is spared here: the least wanted held result goes first, and with
      // `>=` the last of equal ranks in key order goes.
      if (it->second.result != nullptr &&
          (victim == m_entries.end() || it->second.rank >= victim->second.rank)) {
        victim = it;
      }
    }
    Drop(victim);
  }
}

void MediaCache::Prefetch(const std::vector<MediaRequest>& wanted) {
  std::map<Key, std::size_t> ranks;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    // When `wanted` lists a key twice, emplace keeps its first place.
    ranks.emplace(KeyOf(wanted[i]), i);
  }
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    const auto rank = ranks.find(it->first);
    if (rank == ranks.end()) {
      // Entries missing from the list go, including results that Decode fetched.
      Drop(it++);
    } else {
      it->second.rank = rank->second;
      ++it;
    }
  }
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const MediaRequest& request = wanted[i];
    // The audio system's threads, and the metafile decoders' helper, keep the priority of the
    // thread that starts them: never one of the workers below the program's.
    if (request.kind == MediaKind::Sound && !AudioStarted()) {
      continue;
    }
    // An entry that is already present, including one marked too large, is not started again.
    const auto [entry, added] = m_entries.try_emplace(KeyOf(request));
    if (added) {
      if (IsMetafile(request)) {
        StartMetafileHelper();
      }
      entry->second.rank = i;
      entry->second.job = Start(request, /*waited_for=*/false);
    }
  }
}

std::shared_ptr<const DecodedMedia> MediaCache::Ready(const MediaRequest& request) {
  const auto entry = m_entries.find(KeyOf(request));
  if (entry == m_entries.end() || entry->second.result == nullptr) {
    ++m_lookups.misses;
    return nullptr;
  }
  // A held result whose file has changed since it was read is dropped and counts as a miss.
  if (StampOf(request.path) != entry->second.result->stamp) {
    Drop(entry);
    ++m_lookups.misses;
    return nullptr;
  }
  ++m_lookups.hits;
  return entry->second.result;
}

void MediaCache::Decode(const MediaRequest& request, Done done) {
  auto [entry, added] = m_entries.try_emplace(KeyOf(request));
  const std::shared_ptr<Job> running = entry->second.job;
  if (running != nullptr) {
    // The waiter joins the job. A low-priority job still in its queue is taken out and queued
    // again as Normal with a new ticket; a job that has started keeps running.
    running->waiters.push_back(std::move(done));
    // Read ahead but not started yet: it goes before the reading ahead.
    if (running->priority == DecodeQueue::Priority::Low &&
        DecodeQueue::Of(running->priority).Remove(running->ticket)) {
      running->priority = DecodeQueue::Priority::Normal;
      running->ticket = Enqueue(
          running, m_link,
          [](MediaCache& cache, const std::shared_ptr<Job>& ended) { cache.Deliver(ended); });
    }
    return;
  }
  if (added) {
    // An existing entry keeps its rank.
    entry->second.rank = 0;  // shown now: the most wanted until the next Prefetch says
  }
  if (entry->second.result != nullptr) {
    // Any held result is let go, with its bytes released, before a new decoding starts.
    m_held -= entry->second.result->bytes;
    entry->second.result.reset();
  }
  entry->second.job = Start(request, /*waited_for=*/true);
  entry->second.job->waiters.push_back(std::move(done));
}

void MediaCache::FinishDecodes() {
  for (;;) {
    // The search starts again each round because Deliver's waiters can run an event loop that
    // changes m_jobs. This blocks the UI thread until each waited-for job ends.
    const auto waited = std::find_if(m_jobs.begin(), m_jobs.end(), [](const auto& job) {
      return !job->waiters.empty() && !job->delivered;
    });
    if (waited == m_jobs.end()) {
      return;
    }
    const std::shared_ptr<Job> job = *waited;
    {
      std::unique_lock lock(job->mutex);
      job->ended_signal.wait(lock, [&job] { return job->ended; });
    }
    Deliver(job);
  }
}

}  // namespace tw::media
