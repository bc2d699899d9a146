#pragma once

#include <QImage>

#include <cstdint>
#include <span>

#include "media/metafile_client.h"

struct _wmfAPI;

namespace tw::media {

// Renders a Windows metafile (WMF, with or without the placeable header) held in memory at its
// natural size (96 pixels an inch), transparent where it draws nothing, in this process. Throws
// tw::Error kMetafileInvalidText when the file fails our own checks (WmfIsWellFormed), cannot be
// read, or exceeds the picture limits. The player decodes through DecodeMetafile (metafile
// sandbox) instead; this is what the sandbox runs.
QImage DecodeWmf(std::span<const std::uint8_t> bytes);

// Renders an enhanced metafile (EMF) held in memory at the size its header gives, as DecodeWmf
// (checked with EmfIsWellFormed).
QImage DecodeEmf(std::span<const std::uint8_t> bytes);

// The WMF library made ready for one metafile. With `load_all_fonts` every font that a
// metafile can ask for is opened at once, so that the rendering can later run with no access
// to files; otherwise fonts are opened as the metafile asks for them. Not copyable.
class WmfRenderer {
 public:
  explicit WmfRenderer(bool load_all_fonts);
  ~WmfRenderer();
  WmfRenderer(const WmfRenderer&) = delete;
  WmfRenderer& operator=(const WmfRenderer&) = delete;

  // Renders `bytes` as DecodeWmf does. Call at most once per renderer.
  QImage Render(std::span<const std::uint8_t> bytes);

 private:
  _wmfAPI* m_api = nullptr;
};

}  // namespace tw::media
