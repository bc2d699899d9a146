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

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "media/metafile_client.h"

namespace tw::media {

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

  // See MetafileClient::StartHelperNow.
  void StartHelperNow() { m_client.StartHelperNow(); }

  // Checks `bytes` with our own checks, then decodes them in a fresh decoder process.
  MetafileResult Run(MetafileKind kind, std::span<const std::uint8_t> bytes);

  // As Run, returning the picture; throws tw::Error kMetafileInvalidText for any other outcome.
  QImage Decode(MetafileKind kind, std::span<const std::uint8_t> bytes);

 private:
  MetafileClient m_client;
};

// Decodes a metafile in the process-wide sandbox, made on first use. Throws tw::Error
// kMetafileInvalidText on any failure. Safe to call from any thread (one decoding at a time).
QImage DecodeMetafile(MetafileKind kind, std::span<const std::uint8_t> bytes);

// Starts the helper of the process-wide sandbox from the calling thread, whose priority it
// and its decoders keep, unless it runs or a decoding holds the sandbox (which has started it).
// Never waits.
void StartMetafileHelper();

// Replaces the process-wide sandbox with one of this helper and time limit (its old helper is
// ended). For tests, fuzzers and benchmarks, which run from the build tree.
void ConfigureMetafileSandbox(std::string helper_path, std::chrono::milliseconds time_limit);

}  // namespace tw::media
