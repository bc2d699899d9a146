#include "media/jpeg_decoder.h"

// clang-format off
#include <cstdio>   // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <csetjmp>
#include <string>

#include "base/error.h"
#include "media/media_limits.h"

namespace tw::media {
namespace {

// Message numbers of our own for the limits, above the decoder's own range.
constexpr int kTooLargeCode = 1000;
constexpr int kTooManyScansCode = 1001;

// The decoder's error manager: every fatal error, and the warning for data that breaks off,
// jumps back to DecodeInto with the message number instead of ending the process.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  int code = 0;
};

[[noreturn]] void Fail(j_common_ptr cinfo, int code) {
  auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
  manager->code = code;
  std::longjmp(manager->jump, 1);
}

[[noreturn]] void OnErrorExit(j_common_ptr cinfo) {
  Fail(cinfo, cinfo->err->msg_code);
}

void OnEmitMessage(j_common_ptr cinfo, int msg_level) {
  // A stream that ends early would otherwise be padded and shown half grey.
  if (msg_level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
    Fail(cinfo, JWRN_JPEG_EOF);
}

void OnOutputMessage(j_common_ptr) {}

void OnProgress(j_common_ptr cinfo) {
  if (cinfo->is_decompressor &&
      reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans) {
    Fail(cinfo, kTooManyScansCode);
  }
}

// Pixels of a CMYK picture as the decoder gives them (Adobe files store them inverted).
QRgb CmykToRgb(const JSAMPLE* p, bool inverted) {
  int c = p[0], m = p[1], y = p[2], k = p[3];
  if (!inverted) {
    c = 255 - c;
    m = 255 - m;
    y = 255 - y;
    k = 255 - k;
  }
  return qRgb(c * k / 255, m * k / 255, y * k / 255);
}

// The decoder's blocks are at most 16 pixels on a side; a window is widened by one block on
// each side, so that the pixels inside it do not depend on where the decoder's crop begins
// (smooth upsampling looks at the neighbouring samples).
constexpr int kWindowMargin = 16;

// Decodes into `part` (all of it, or the window that `window_for` picks); returns 0 on success or
// the failing message number. No object with a destructor may live in this frame between setjmp and
// longjmp, except `part`, which is assigned before the jump can skip anything it owns.
int DecodeInto(std::span<const std::uint8_t> bytes,
               const std::function<QRect(const QSize&)>* window_for, JpegPart& part) {
  jpeg_decompress_struct cinfo;
  ErrorManager manager;
  jpeg_progress_mgr progress;
  JSAMPLE* volatile row = nullptr;
  cinfo.err = jpeg_std_error(&manager.base);
  manager.base.error_exit = &OnErrorExit;
  manager.base.emit_message = &OnEmitMessage;
  manager.base.output_message = &OnOutputMessage;
  progress.progress_monitor = &OnProgress;
  if (setjmp(manager.jump) != 0) {
    jpeg_destroy_decompress(&cinfo);
    delete[] row;
    return manager.code;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  if (!PictureSizeAllowed(cinfo.image_width, cinfo.image_height)) {
    Fail(reinterpret_cast<j_common_ptr>(&cinfo), kTooLargeCode);
  }
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  jpeg_start_decompress(&cinfo);
  const QRect whole(0, 0, static_cast<int>(cinfo.output_width),
                    static_cast<int>(cinfo.output_height));
  part.whole_size = whole.size();
  part.origin = QPoint(0, 0);
  // Rows [first, last) become pixels; the rest is skipped (entropy-decoded only).
  JDIMENSION first = 0;
  JDIMENSION last = cinfo.output_height;
  if (window_for != nullptr && !cmyk) {
    const QRect wanted =
        (*window_for)(whole.size())
            .adjusted(-kWindowMargin, -kWindowMargin, kWindowMargin, kWindowMargin) &
        whole;
    if (!wanted.isEmpty() && wanted != whole) {
      JDIMENSION x = static_cast<JDIMENSION>(wanted.x());
      JDIMENSION width = static_cast<JDIMENSION>(wanted.width());
      jpeg_crop_scanline(&cinfo, &x, &width);  // widened to the decoder's block columns
      first = static_cast<JDIMENSION>(wanted.y());
      last = static_cast<JDIMENSION>(wanted.y() + wanted.height());
      part.origin = QPoint(static_cast<int>(x), wanted.y());
    }
  }
  part.image = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(last - first),
                      QImage::Format_RGB32);
  if (part.image.isNull())
    Fail(reinterpret_cast<j_common_ptr>(&cinfo), kTooLargeCode);
  if (cmyk || last < cinfo.output_height)
    row = new JSAMPLE[static_cast<std::size_t>(cinfo.output_width) * 4];
  if (first > 0)
    jpeg_skip_scanlines(&cinfo, first);
  while (cinfo.output_scanline < last) {
    const int y = static_cast<int>(cinfo.output_scanline - first);
    JSAMPROW target = cmyk ? row : reinterpret_cast<JSAMPROW>(part.image.scanLine(y));
    jpeg_read_scanlines(&cinfo, &target, 1);
    if (cmyk) {
      auto* out = reinterpret_cast<QRgb*>(part.image.scanLine(y));
      for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
        out[x] = CmykToRgb(row + x * 4, cinfo.saw_Adobe_marker);
      }
    }
  }
  // The rows below are read too: damage anywhere fails the picture, as a whole decode would.
  // (A skip to the very end would not read them, so the last row is decoded.)
  if (cinfo.output_scanline < cinfo.output_height) {
    if (cinfo.output_height - cinfo.output_scanline > 1)
      jpeg_skip_scanlines(&cinfo, cinfo.output_height - cinfo.output_scanline - 1);
    JSAMPROW target = row;
    jpeg_read_scanlines(&cinfo, &target, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  delete[] row;
  return 0;
}

// Our own limits say what is wrong; the decoder's own faults keep its numbered text.
void ThrowOnFailure(int code) {
  if (code == kTooLargeCode)
    throw Error("JPEG image is too large");
  if (code == kTooManyScansCode)
    throw Error("JPEG image has too many scans (more than " + std::to_string(kMaxJpegScans) + ")");
  if (code != 0)
    throw Error("JPEG error #" + std::to_string(code));
}

}  // namespace

QImage DecodeJpeg(std::span<const std::uint8_t> bytes) {
  JpegPart part;
  ThrowOnFailure(DecodeInto(bytes, nullptr, part));
  return std::move(part.image);
}

JpegPart DecodeJpegPart(std::span<const std::uint8_t> bytes,
                        const std::function<QRect(const QSize& whole)>& window_for) {
  JpegPart part;
  ThrowOnFailure(DecodeInto(bytes, &window_for, part));
  return part;
}

}  // namespace tw::media
