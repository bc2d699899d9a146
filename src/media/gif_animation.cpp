#include "media/gif_animation.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/error.h"
#include "media/media_file.h"

namespace tw::media {
namespace {

constexpr int kPaletteSize = 256;
// What a frame costs in the pixel budget besides its pixels (its palette and bookkeeping), so
// that a file of countless tiny frames is bounded too.
constexpr long long kFrameOverheadPixels = 2048;

const char kCorruptText[] = "GIF encoded data is corrupt";

struct MemoryInput {
  std::span<const std::uint8_t> bytes;
  std::size_t position = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int length) {
  auto* input = static_cast<MemoryInput*>(gif->UserData);
  const std::size_t left = input->bytes.size() - input->position;
  const std::size_t count = std::min(left, static_cast<std::size_t>(std::max(length, 0)));
  std::memcpy(buffer, input->bytes.data() + input->position, count);
  input->position += count;
  return static_cast<int>(count);
}

std::string GifErrorText(int code) {
  switch (code) {
    case D_GIF_ERR_NOT_ENOUGH_MEM:
      return "Out of memory";
    case D_GIF_ERR_NOT_GIF_FILE:
      return "Unknown GIF version";
    default:
      return kCorruptText;
  }
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

using Frame = GifAnimation::Frame;

constexpr GraphicsControlBlock kNoControl{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};

// Only GIF87a and GIF89a files are read.
void CheckSignature(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 6 || std::memcmp(bytes.data(), "GIF", 3) != 0 ||
      (std::memcmp(bytes.data() + 3, "87a", 3) != 0 &&
       std::memcmp(bytes.data() + 3, "89a", 3) != 0)) {
    throw Error("Unknown GIF version");
  }
}

// The frame's palette: its own colour map, else the screen's, filled up with black.
std::vector<QRgb> Palette(const ColorMapObject* map) {
  std::vector<QRgb> palette(kPaletteSize, qRgb(0, 0, 0));
  if (map != nullptr) {
    for (int i = 0; i < std::min(map->ColorCount, kPaletteSize); ++i) {
      const GifColorType& c = map->Colors[i];
      palette[static_cast<std::size_t>(i)] = qRgb(c.Red, c.Green, c.Blue);
    }
  }
  return palette;
}

// Reads a GIF's records one after the other into frames. A fault ends the reading and is
// kept; the frames complete before it stay.
class FrameReader {
 public:
  explicit FrameReader(GifFileType* gif) : m_gif(gif) {}

  // Reads until the trailer, a fault or `max_frames` frames (0: no limit).
  void ReadAll(int max_frames, std::vector<Frame>& frames) {
    for (;;) {
      GifRecordType type;
      if (DGifGetRecordType(m_gif, &type) == GIF_ERROR) {
        Fail();
        return;
      }
      if (type == TERMINATE_RECORD_TYPE) {
        return;
      }
      if (type == EXTENSION_RECORD_TYPE) {
        if (!ReadExtension()) {
          return;
        }
        continue;
      }
      if (type != IMAGE_DESC_RECORD_TYPE) {
        m_fault = kCorruptText;
        return;
      }
      Frame frame;
      if (!ReadImage(frame)) {
        return;
      }
      frames.push_back(std::move(frame));
      if (max_frames > 0 && frames.size() >= static_cast<std::size_t>(max_frames)) {
        return;
      }
    }
  }

  // The fault that ended the reading; empty when it reached the end or the frame limit.
  const std::string& Fault() const { return m_fault; }

 private:
  void Fail() { m_fault = GifErrorText(m_gif->Error); }

  // Skips an extension, keeping a graphics control block for the next frame.
  bool ReadExtension() {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(m_gif, &code, &block) == GIF_ERROR) {
      Fail();
      return false;
    }
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
      DGifExtensionToGCB(block[0], block + 1, &m_control);
    }
    while (block != nullptr) {
      if (DGifGetExtensionNext(m_gif, &block) == GIF_ERROR) {
        Fail();
        return false;
      }
    }
    return true;
  }

  // Reads an image record: its description within the limits, palette, timing and pixels.
  bool ReadImage(Frame& frame) {
    if (DGifGetImageDesc(m_gif) == GIF_ERROR) {
      Fail();
      return false;
    }
    const GifImageDesc& desc = m_gif->Image;
    if (!PictureSizeAllowed(desc.Width, desc.Height)) {
      m_fault = "GIF image is too large";
      return false;
    }
    m_budget -= static_cast<long long>(desc.Width) * desc.Height + kFrameOverheadPixels;
    if (m_budget < 0) {
      m_fault = "GIF animation is too large";
      return false;
    }
    frame.rect = QRect(desc.Left, desc.Top, desc.Width, desc.Height);
    frame.palette = Palette(desc.ColorMap != nullptr ? desc.ColorMap : m_gif->SColorMap);
    frame.transparent = m_control.TransparentColor;
    frame.disposal = m_control.DisposalMode;
    frame.delay_ms = FrameDelayMs(m_control.DelayTime);
    m_control = kNoControl;
    return ReadPixels(desc, frame.pixels);
  }

  // Reads the rows of an image. Interlaced pictures store them in four passes: every 8th
  // from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
  bool ReadPixels(const GifImageDesc& desc, std::vector<std::uint8_t>& pixels) {
    static constexpr int kPassStart[] = {0, 4, 2, 1};
    static constexpr int kPassStep[] = {8, 8, 4, 2};
    const auto width = static_cast<std::size_t>(desc.Width);
    pixels.resize(width * static_cast<std::size_t>(desc.Height));
    const int passes = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      const int start = desc.Interlace ? kPassStart[pass] : 0;
      const int step = desc.Interlace ? kPassStep[pass] : 1;
      for (int y = start; y < desc.Height; y += step) {
        GifPixelType* line = pixels.data() + static_cast<std::size_t>(y) * width;
        if (DGifGetLine(m_gif, line, desc.Width) == GIF_ERROR) {
          Fail();
          return false;
        }
      }
    }
    return true;
  }

  GifFileType* m_gif;
  long long m_budget = kMaxAnimationPixels;
  GraphicsControlBlock m_control = kNoControl;
  std::string m_fault;
};

// The logical screen: as the file says, or, when it says no size, the extent of the first
// frame. Throws when that is beyond the limits.
QSize ScreenSize(const GifFileType& gif, const Frame& first) {
  QSize size(gif.SWidth, gif.SHeight);
  if (size.width() <= 0 || size.height() <= 0) {
    size = QSize(first.rect.right() + 1, first.rect.bottom() + 1);
    if (!PictureSizeAllowed(size.width(), size.height()))
      throw Error("GIF image is too large");
  }
  return size;
}

}  // namespace

int FrameDelayMs(int hundredths) {
  return std::clamp(std::max(hundredths, 0) * 10, kMinFrameDelayMs, kMaxFrameDelayMs);
}

GifAnimation GifAnimation::Decode(std::span<const std::uint8_t> bytes, int max_frames) {
  CheckSignature(bytes);
  MemoryInput input{bytes};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&input, &ReadFromMemory, &error));
  if (!gif)
    throw Error(GifErrorText(error));
  if (!PictureSizeAllowed(std::max(gif->SWidth, 1), std::max(gif->SHeight, 1))) {
    throw Error("GIF image is too large");
  }

  auto frames = std::make_shared<std::vector<Frame>>();
  FrameReader reader(gif.get());
  reader.ReadAll(max_frames, *frames);
  // A fault after complete frames keeps them: the animation shows what could be read.
  if (frames->empty())
    throw Error(reader.Fault().empty() ? kCorruptText : reader.Fault());

  GifAnimation animation;
  animation.m_frames = std::move(frames);
  animation.m_canvas = QImage(ScreenSize(*gif, animation.m_frames->front()), QImage::Format_ARGB32);
  if (animation.m_canvas.isNull())
    throw Error("Out of memory");
  animation.Rewind();
  return animation;
}

QRect GifAnimation::ClippedRect(const Frame& frame) const {
  return frame.rect & m_canvas.rect();
}

QRect GifAnimation::Draw(const Frame& frame) {
  const QRect area = ClippedRect(frame);
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto* out = reinterpret_cast<QRgb*>(m_canvas.scanLine(y));
    const std::uint8_t* in = frame.pixels.data() + static_cast<std::size_t>(y - frame.rect.top()) *
                                                       static_cast<std::size_t>(frame.rect.width());
    for (int x = area.left(); x <= area.right(); ++x) {
      const int index = in[x - frame.rect.left()];
      if (index != frame.transparent)
        out[x] = frame.palette[static_cast<std::size_t>(index)];
    }
  }
  return area;
}

QRect GifAnimation::Dispose(const Frame& frame) {
  const QRect area = ClippedRect(frame);
  if (area.isEmpty())
    return {};
  if (frame.disposal == DISPOSE_BACKGROUND) {
    // The background is the widget behind the picture: the area becomes transparent.
    for (int y = area.top(); y <= area.bottom(); ++y) {
      auto* out = reinterpret_cast<QRgb*>(m_canvas.scanLine(y));
      std::fill(out + area.left(), out + area.right() + 1, QRgb{0});
    }
    return area;
  }
  if (frame.disposal == DISPOSE_PREVIOUS && !m_saved.isNull()) {
    for (int y = 0; y < area.height(); ++y) {
      std::memcpy(m_canvas.scanLine(area.top() + y) + area.left() * 4, m_saved.constScanLine(y),
                  static_cast<std::size_t>(area.width()) * 4);
    }
    return area;
  }
  return {};
}

QRect GifAnimation::Enter(int index) {
  const Frame& frame = (*m_frames)[static_cast<std::size_t>(index)];
  m_index = index;
  if (frame.disposal == DISPOSE_PREVIOUS) {
    m_saved = m_canvas.copy(ClippedRect(frame));
  } else {
    m_saved = QImage();
  }
  return Draw(frame);
}

QRect GifAnimation::Advance() {
  if (m_frames->empty())
    return {};
  const int next = (m_index + 1) % FrameCount();
  if (next == 0) {
    Rewind();
    return m_canvas.rect();
  }
  const QRect disposed = Dispose((*m_frames)[static_cast<std::size_t>(m_index)]);
  return disposed | Enter(next);
}

void GifAnimation::Rewind() {
  if (m_frames->empty())
    return;
  m_canvas.fill(Qt::transparent);
  Enter(0);
}

std::size_t GifAnimation::MemoryBytes() const {
  std::size_t bytes = static_cast<std::size_t>(m_canvas.sizeInBytes()) +
                      static_cast<std::size_t>(m_saved.sizeInBytes());
  for (const Frame& frame : *m_frames) {
    bytes += sizeof(Frame) + frame.pixels.size() + frame.palette.size() * sizeof(QRgb);
  }
  return bytes;
}

GifAnimation LoadGifAnimation(const std::string& path) {
  const std::vector<std::uint8_t> bytes = ReadMediaFile(path);
  return GifAnimation::Decode(bytes);
}

}  // namespace tw::media
