#pragma once

#include <QImage>

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/picture_format.h"

namespace tw::media {

// Which format a file's extension means is a game rule; it lives with the engine's rules.
using engine::PictureExtension;
using engine::PictureFormat;
using engine::PictureFormatFor;

// Decodes a whole picture file held in memory. Either metafile format takes both kinds of
// metafile, each known by its header. Throws tw::Error with the decoder's text.
QImage DecodePicture(std::span<const std::uint8_t> bytes, PictureFormat format);

// Reads the file at `path` and decodes it by its extension. Throws "Unknown picture file
// extension (.%s)", "Cannot open file %s" (the name as given) or the decoder's text.
QImage LoadPicture(const std::string& path);

// A still picture as a view shows it, centred at its natural size and cut off equally on all
// sides when larger (the still picture page's rule).
struct ShownPicture {
  QImage image;      // the whole picture, or the part of it that the view shows
  QPoint origin;     // where `image` lies in the whole picture
  QSize whole_size;  // the whole picture's size
  // The file's bytes while `image` is only a part, so that another view can be served.
  std::shared_ptr<const std::vector<std::uint8_t>> jpeg;
};

// The part of a picture of `whole` size that a view of `view` size shows (see ShownPicture).
QRect ShownPart(const QSize& whole, const QSize& view);

// As LoadPicture, for a view of `view` size: a JPEG larger than the view is decoded only where
// the view shows it (a 1920x1080 photograph in the picture frame costs a fraction of its whole
// decode); everything else is decoded whole. Fails exactly as LoadPicture.
ShownPicture LoadPictureFor(const std::string& path, const QSize& view);

// The same picture for another view, from the bytes kept in `shown` (which must hold a part).
ShownPicture ReshowPicture(const ShownPicture& shown, const QSize& view);

}  // namespace tw::media
