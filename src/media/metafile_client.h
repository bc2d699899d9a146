#pragma once

// The player's side of the metafile decoder process (see metafile_sandbox.h), without any
// toolkit: the helper program is started and asked for one decoder per metafile, and the
// pixels come back into memory that the caller provides. The player's sandbox puts them in a
// QImage; the web export writes them to a PNG file.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace tw::media {

// The text of every metafile failure, whatever its cause.
inline constexpr char kMetafileInvalidText[] = "Metafile is not valid";

enum class MetafileKind { Wmf, Emf };

// How one decoding ended.
enum class MetafileOutcome {
  kDecoded,
  kRefused,      // our own checks or the decoder found the file invalid
  kNoHelper,     // the helper program could not be started or stopped answering
  kCrashed,      // the decoder ended before its answer was complete
  kTimedOut,     // the decoder took longer than the time limit and was killed
  kBadAnswer,    // the answer broke the protocol or the picture limits
  kOpenDenied,   // test build of the helper: the decoder's attempt to open a file failed
  kOpenAllowed,  // test build of the helper: the decoder opened a file
};

// Where a decoded picture of `width` x `height` (within the picture limits) is to go: memory
// for exactly width * height premultiplied ARGB pixels (4 bytes each, 0xAARRGGBB in the
// machine's byte order, row after row), or an empty span when it cannot be had.
using MetafilePixels = std::function<std::span<std::uint8_t>(int width, int height)>;

// What one decoding gave, beside the pixels.
struct MetafileAnswer {
  MetafileOutcome outcome = MetafileOutcome::kRefused;
  int width = 0;   // kDecoded only
  int height = 0;  // kDecoded only
  int detail = 0;  // kOpenDenied: the error number of the failed open()
};

// One helper program and the decoders it forks. Not copyable; one decoding at a time.
class MetafileClient {
 public:
  // `helper_path`: the helper program to start (on first use, and again after it died);
  // `time_limit`: how long one decoding may take, from the request to the last pixel.
  MetafileClient(std::string helper_path, std::chrono::milliseconds time_limit);
  // Ends the helper; decoders still running end with it.
  ~MetafileClient();
  MetafileClient(const MetafileClient&) = delete;
  MetafileClient& operator=(const MetafileClient&) = delete;

  // Checks `bytes` with our own checks, then decodes them in a fresh decoder process; the
  // pixels go where `pixels` says (a refusal of memory is kBadAnswer).
  MetafileAnswer Run(MetafileKind kind, std::span<const std::uint8_t> bytes,
                     const MetafilePixels& pixels);

  // Starts the helper unless it runs. The helper and every decoder it forks run at the
  // priority of the thread that starts it; a decoder is lowered further to the priority of the
  // thread that asks for it (a worker reading ahead), never raised.
  void StartHelperNow();

 private:
  bool StartHelper();
  void StopHelper();
  // Asks the helper for a decoder on `job_socket`; its process id, or -1.
  pid_t ForkDecoder(int job_socket);
  MetafileAnswer Exchange(int job_socket, pid_t decoder, MetafileKind kind,
                          std::span<const std::uint8_t> bytes, const MetafilePixels& pixels);

  std::string m_helper_path;
  std::chrono::milliseconds m_time_limit;
  pid_t m_helper = -1;
  int m_control = -1;
  bool m_helper_ready = false;  // the helper answered at least once
};

// The helper program the player uses: $TW_METAFILE_HELPER when set (tests point it at the
// build tree), else "talewright-metafile-helper" beside the running program, else in the
// program's libexec folder.
std::string DefaultMetafileHelperPath();

}  // namespace tw::media
