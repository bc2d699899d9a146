#pragma once

// Metafiles are decoded outside the player: the two metafile libraries are old C code with a
// record of memory bugs. A helper program, started once and kept ready (Qt, fonts and the
// libraries loaded), forks one short-lived decoder process per metafile; that process limits
// its memory and processor time and shuts itself off from files and the network before it
// reads the first byte of the metafile, and hands back pixels through a socket. A crash, a
// hang (ended by the player's own time limit), a refusal or a malformed answer is the
// "Metafile is not valid" error, never a crash of the player. metafile_protocol.h has the
// conversation.
//
// Why a helper that forks rather than a fresh program per metafile: getting Qt, every font and
// both libraries ready takes about 150 ms, a fork of the ready helper a few; a game may show a
// metafile at every node. The decoders of one run share the helper's memory layout, which
// matters little with nothing left for them to reach.

#include <QImage>

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

namespace tw::media {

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

struct MetafileResult {
  MetafileOutcome outcome = MetafileOutcome::kRefused;
  QImage image;    // kDecoded only
  int detail = 0;  // kOpenDenied: the error number of the failed open()
};

// One helper program and the decoders it forks. Not copyable; one decoding at a time.
class MetafileSandbox {
 public:
  // `helper_path`: the helper program to start (on first use, and again after it died);
  // `time_limit`: how long one decoding may take, from the request to the last pixel.
  MetafileSandbox(std::string helper_path, std::chrono::milliseconds time_limit);
  // Ends the helper; decoders still running end with it.
  ~MetafileSandbox();
  MetafileSandbox(const MetafileSandbox&) = delete;
  MetafileSandbox& operator=(const MetafileSandbox&) = delete;

  // Checks `bytes` with our own checks, then decodes them in a fresh decoder process.
  MetafileResult Run(MetafileKind kind, std::span<const std::uint8_t> bytes);

  // As Run, returning the picture; throws tw::Error kMetafileInvalidText for any other outcome.
  QImage Decode(MetafileKind kind, std::span<const std::uint8_t> bytes);

 private:
  bool StartHelper();
  void StopHelper();
  // Asks the helper for a decoder on `job_socket`; its process id, or -1.
  pid_t ForkDecoder(int job_socket);
  MetafileResult Exchange(int job_socket, pid_t decoder, MetafileKind kind,
                          std::span<const std::uint8_t> bytes);

  std::string m_helper_path;
  std::chrono::milliseconds m_time_limit;
  pid_t m_helper = -1;
  int m_control = -1;
  bool m_helper_ready = false;  // the helper answered at least once
};

// The helper program the player uses: $TW_METAFILE_HELPER when set (tests point it at the
// build tree), else "talewright-metafile-helper" beside the running program.
std::string DefaultMetafileHelperPath();

// Decodes a metafile in the process-wide sandbox, made on first use. Throws tw::Error
// kMetafileInvalidText on any failure. Safe to call from any thread (one decoding at a time).
QImage DecodeMetafile(MetafileKind kind, std::span<const std::uint8_t> bytes);

// Replaces the process-wide sandbox with one of this helper and time limit (its old helper is
// ended). For tests, fuzzers and benchmarks, which run from the build tree.
void ConfigureMetafileSandbox(std::string helper_path, std::chrono::milliseconds time_limit);

}  // namespace tw::media
