// Feeds arbitrary bytes to the in-memory picture decoder as every raster format a game may
// name (bitmap, icon, JPEG, GIF as a still): each may fail only with tw::Error, and a picture
// it returns keeps to the size limits.
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "base/error.h"
#include "media/media_limits.h"
#include "media/picture.h"

namespace {

using tw::media::PictureFormat;

// Metafiles are left out: their decoding is the metafile libraries' own.
constexpr PictureFormat kFormats[] = {PictureFormat::Bitmap, PictureFormat::Icon,
                                      PictureFormat::Jpeg, PictureFormat::Gif};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  for (const PictureFormat format : kFormats) {
    try {
      const QImage image = tw::media::DecodePicture(bytes, format);
      if (image.isNull() || !tw::media::PictureSizeAllowed(image.width(), image.height()))
        std::abort();
    } catch (const tw::Error&) {
    }
  }
  return 0;
}
