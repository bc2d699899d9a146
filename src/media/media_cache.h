#pragma once

#include <QObject>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "media/file_stamp.h"
#include "media/picture.h"

namespace tw::media {

class GifAnimation;
class PreparedSound;

// What a media file is shown as: the stage call that shows it.
enum class MediaKind { StillPicture, Animation, Sound };

// A media file to decode, as the stage is handed it.
struct MediaRequest {
  MediaKind kind = MediaKind::StillPicture;
  std::string path;
  // A still picture's view: of a JPEG larger than it only the part it shows is decoded.
  QSize view;
};

// One media file decoded as the stage's call would decode it, or the failure that met it.
struct DecodedMedia {
  FileStamp stamp;             // the file when it was read
  bool stamp_trusted = false;  // false: the file changed while it was read
  std::exception_ptr failure;  // what the decoder threw (a sound keeps its own)
  ShownPicture still;
  std::shared_ptr<const GifAnimation> animation;  // whole, its first frame composed
  std::shared_ptr<const PreparedSound> sound;
  std::size_t bytes = 0;  // the memory all of it holds

  // Throws what the decoder threw, when it failed.
  void ThrowFailure() const;
};

// Decodes `request` as StillImage, AnimatedImage and the sound player would: the same
// decoders, the same failures (kept, never thrown). Any thread.
std::shared_ptr<const DecodedMedia> DecodeMedia(const MediaRequest& request);

// Whether decoding `request` fails before any decoding starts: its file is not there, or a
// still picture's extension names no format. Such a failure costs nothing to meet at once.
bool FailsWithoutDecoding(const MediaRequest& request);

// The media that the player may show next, decoded ahead on worker threads below the program's
// priority and kept within a bound in bytes; and the decoding of a file shown before it was
// ready, at the program's priority, handed over when it is done. A decoded file is used only
// while its stamp is unchanged: a file replaced or written since is read again. Failures are
// kept too, so that a file that fails ahead fails the same way when it is shown. UI thread only.
class MediaCache : public QObject {
  Q_OBJECT

 public:
  static constexpr std::size_t kDefaultBoundBytes = 64u * 1024 * 1024;

  explicit MediaCache(std::size_t bound_bytes = kDefaultBoundBytes, QObject* parent = nullptr);
  ~MediaCache() override;

  // The most the kept files may hold together; a smaller bound drops what no longer fits.
  void SetBound(std::size_t bytes);
  std::size_t Bound() const { return m_bound; }
  // What the kept files hold now; never more than the bound.
  std::size_t HeldBytes() const { return m_held; }

  // Keeps `wanted`, the first the most wanted, and nothing else: what is not held yet is
  // decoded in that order on the low-priority workers; everything else is dropped, and its
  // decoding called off unless someone waits for it. A file that does not fit within the
  // bound beside the more wanted ones is not kept. Sounds are read ahead once the audio
  // system has been set up by the player.
  void Prefetch(const std::vector<MediaRequest>& wanted);

  // The file decoded for `request`, when it is held and unchanged on disk (a hit); null
  // otherwise (a miss, also while it is still being decoded).
  std::shared_ptr<const DecodedMedia> Ready(const MediaRequest& request);

  using Done = std::function<void(const std::shared_ptr<const DecodedMedia>&)>;
  // Decodes `request` for someone who waits for it: a decoding under way is joined (moved
  // before the reading ahead when it has not started yet), else one starts at the program's
  // priority. `done` gets the result on this thread, from the event loop or FinishDecodes;
  // never when the cache has gone first.
  void Decode(const MediaRequest& request, Done done);
  // Waits for every decoding that someone waits for and hands the results over now.
  void FinishDecodes();

  // Whether no decoding is queued, running or waiting to be handed over.
  bool Idle() const { return m_jobs.empty(); }

  // How the Ready calls went.
  struct Lookups {
    std::size_t hits = 0;
    std::size_t misses = 0;
  };
  Lookups Counts() const { return m_lookups; }

 private:
  struct Job;
  struct Link;
  using Key = std::pair<MediaKind, std::string>;
  struct Entry {
    std::size_t rank = 0;  // the place in the wanted list: 0 the most wanted
    std::shared_ptr<Job> job;
    std::shared_ptr<const DecodedMedia> result;
    bool too_large = false;  // decoded once and larger than the bound: not read ahead again
  };

  static Key KeyOf(const MediaRequest& request) { return {request.kind, request.path}; }
  std::shared_ptr<Job> Start(const MediaRequest& request, bool waited_for);
  // On this thread: `job` has ended.
  void Deliver(const std::shared_ptr<Job>& job);
  // Keeps `result` for `entry` when it can be trusted and fits; else the entry goes (or, too
  // large for any bound, stays as a mark that it is not read ahead again).
  void Keep(std::map<Key, Entry>::iterator entry,
            const std::shared_ptr<const DecodedMedia>& result);
  // Drops held results of entries less wanted than `rank` until `bytes` more fit.
  bool MakeRoom(std::size_t bytes, std::size_t rank);
  void Drop(std::map<Key, Entry>::iterator entry);

  std::size_t m_bound;
  std::size_t m_held = 0;
  std::map<Key, Entry> m_entries;
  std::vector<std::shared_ptr<Job>> m_jobs;  // queued, running or not yet handed over
  std::shared_ptr<Link> m_link;              // how the workers reach this cache
  Lookups m_lookups;
};

}  // namespace tw::media
