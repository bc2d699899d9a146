/*
 * Decodes metafiles in a separate decoder process through a MetafileClient and keeps one
 * process-wide sandbox behind g_shared_mutex. Run gives the client a callback that allocates the
 * destination QImage once the size is known, then returns the image only on kDecoded. Decode turns
 * every other outcome into an error. The three free functions all take the mutex, so only one
 * decoding runs at a time and a replacement waits for it.
 */
#include "media/metafile_sandbox.h"

#include <memory>
#include <mutex>
#include <utility>

#include "base/error.h"
#include "media/metafile.h"
#include "media/metafile_limits.h"

namespace tw::media {

MetafileSandbox::MetafileSandbox(std::string helper_path, std::chrono::milliseconds time_limit)
    : m_client(std::move(helper_path), time_limit) {}

MetafileResult MetafileSandbox::Run(MetafileKind kind, std::span<const std::uint8_t> bytes) {
  QImage image;
  const MetafileAnswer answer =
      m_client.Run(kind, bytes, [&image](int width, int height) -> std::span<std::uint8_t> {
        image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull() || image.bytesPerLine() != static_cast<qsizetype>(width) * 4)
          return {};
        return {image.bits(), static_cast<std::size_t>(image.sizeInBytes())};
      });
  if (answer.outcome != MetafileOutcome::kDecoded)
    return {answer.outcome, {}, answer.detail};
  return {MetafileOutcome::kDecoded, std::move(image), 0};
}

QImage MetafileSandbox::Decode(MetafileKind kind, std::span<const std::uint8_t> bytes) {
  MetafileResult result = Run(kind, bytes);
  if (result.outcome != MetafileOutcome::kDecoded)
    throw Error(kMetafileInvalidText);
  return std::move(result.image);
}

namespace {

std::mutex g_shared_mutex;
std::unique_ptr<MetafileSandbox> g_shared;

// The caller must hold g_shared_mutex; the sandbox is built on first use with the default helper
// and time limit.
MetafileSandbox& SharedSandbox() {
  if (!g_shared)
    g_shared = std::make_unique<MetafileSandbox>(DefaultMetafileHelperPath(), kMetafileTimeLimit);
  return *g_shared;
}

}  // namespace

QImage DecodeMetafile(MetafileKind kind, std::span<const std::uint8_t> bytes) {
  const std::lock_guard lock(g_shared_mutex);
  return SharedSandbox().Decode(kind, bytes);
}

void StartMetafileHelper() {
  // Only tries the lock, so the call never waits behind a running decoding; it does nothing then.
  const std::unique_lock lock(g_shared_mutex, std::try_to_lock);
  if (lock.owns_lock()) {
    SharedSandbox().StartHelperNow();
  }
}

void ConfigureMetafileSandbox(std::string helper_path, std::chrono::milliseconds time_limit) {
  const std::lock_guard lock(g_shared_mutex);
  g_shared = std::make_unique<MetafileSandbox>(std::move(helper_path), time_limit);
}

}  // namespace tw::media
