// Feeds arbitrary bytes to the metafile path of the player as both kinds (WMF, EMF): our own
// bounds checks first, and whatever passes them goes to a decoder process of the sandbox.
// The checks must never read outside the input (they run instrumented here); the sandbox must
// answer with a picture inside the limits or the refusal, and the player's side must never
// crash or hang whatever the decoder does. With TW_FUZZ_METAFILE_STRICT=1 a decoder that
// crashes or runs out of time counts as a finding too: a file that passed our checks should
// not bring the libraries down.
#include <QImage>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "media/media_limits.h"
#include "media/metafile_check.h"
#include "media/metafile_limits.h"
#include "media/metafile_sandbox.h"

namespace {

using tw::media::MetafileKind;
using tw::media::MetafileOutcome;

bool g_strict = false;

// How the sandboxed decodings ended, printed when the fuzzer exits.
struct Tally {
  std::size_t outcomes[8] = {};
  ~Tally() {
    std::fprintf(stderr,
                 "metafile decodings: %zu decoded, %zu refused, %zu crashed, %zu timed out\n",
                 outcomes[static_cast<int>(MetafileOutcome::kDecoded)],
                 outcomes[static_cast<int>(MetafileOutcome::kRefused)],
                 outcomes[static_cast<int>(MetafileOutcome::kCrashed)],
                 outcomes[static_cast<int>(MetafileOutcome::kTimedOut)]);
  }
};
Tally g_tally;

void Require(bool condition) {
  if (!condition)
    std::abort();
}

void Decode(MetafileKind kind, std::span<const std::uint8_t> bytes) {
  static tw::media::MetafileSandbox sandbox(TW_METAFILE_HELPER_PATH, tw::media::kMetafileTimeLimit);
  const tw::media::MetafileResult result = sandbox.Run(kind, bytes);
  ++g_tally.outcomes[static_cast<int>(result.outcome)];
  switch (result.outcome) {
    case MetafileOutcome::kDecoded:
      Require(tw::media::PictureSizeAllowed(result.image.width(), result.image.height()));
      break;
    case MetafileOutcome::kRefused:
      break;
    case MetafileOutcome::kCrashed:
    case MetafileOutcome::kTimedOut:
      Require(!g_strict);
      break;
    default:
      std::abort();  // no helper, a broken answer or a test fault: the sandbox itself is wrong
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* strict = std::getenv("TW_FUZZ_METAFILE_STRICT");
  g_strict = strict != nullptr && strict[0] == '1';
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  if (tw::media::WmfIsWellFormed(bytes))
    Decode(MetafileKind::Wmf, bytes);
  if (tw::media::EmfIsWellFormed(bytes))
    Decode(MetafileKind::Emf, bytes);
  return 0;
}
