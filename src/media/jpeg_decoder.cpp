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

// Decodes into `image`; returns 0 on success or the failing message number. No object with
// a destructor may live in this frame between setjmp and longjmp, except `image`, which is
// assigned before the jump can skip anything it owns.
int DecodeInto(std::span<const std::uint8_t> bytes, QImage& image) {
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
  image = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                 QImage::Format_RGB32);
  if (image.isNull())
    Fail(reinterpret_cast<j_common_ptr>(&cinfo), kTooLargeCode);
  if (cmyk)
    row = new JSAMPLE[static_cast<std::size_t>(cinfo.output_width) * 4];
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = static_cast<int>(cinfo.output_scanline);
    JSAMPROW target = cmyk ? row : reinterpret_cast<JSAMPROW>(image.scanLine(y));
    jpeg_read_scanlines(&cinfo, &target, 1);
    if (cmyk) {
      auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
        out[x] = CmykToRgb(row + x * 4, cinfo.saw_Adobe_marker);
      }
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  delete[] row;
  return 0;
}

}  // namespace

QImage DecodeJpeg(std::span<const std::uint8_t> bytes) {
  QImage image;
  const int code = DecodeInto(bytes, image);
  // Our own limits say what is wrong; the decoder's own faults keep its numbered text.
  if (code == kTooLargeCode)
    throw Error("JPEG image is too large");
  if (code == kTooManyScansCode)
    throw Error("JPEG image has too many scans (more than " + std::to_string(kMaxJpegScans) + ")");
  if (code != 0)
    throw Error("JPEG error #" + std::to_string(code));
  return image;
}

}  // namespace tw::media
