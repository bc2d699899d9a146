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

}  // namespace

int FrameDelayMs(int hundredths) {
  return std::clamp(std::max(hundredths, 0) * 10, kMinFrameDelayMs, kMaxFrameDelayMs);
}

GifAnimation GifAnimation::Decode(std::span<const std::uint8_t> bytes, int max_frames) {
  if (bytes.size() < 6 || std::memcmp(bytes.data(), "GIF", 3) != 0 ||
      (std::memcmp(bytes.data() + 3, "87a", 3) != 0 &&
       std::memcmp(bytes.data() + 3, "89a", 3) != 0)) {
    throw Error("Unknown GIF version");
  }
  MemoryInput input{bytes};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&input, &ReadFromMemory, &error));
  if (!gif)
    throw Error(GifErrorText(error));

  GifAnimation animation;
  int screen_width = gif->SWidth;
  int screen_height = gif->SHeight;
  long long budget = kMaxAnimationPixels;
  GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  std::string fault;

  // Reads records until the trailer, a fault (kept in `fault`) or enough frames.
  const auto read_frames = [&]() {
    for (;;) {
      GifRecordType type;
      if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) {
        fault = GifErrorText(gif->Error);
        return;
      }
      if (type == TERMINATE_RECORD_TYPE)
        return;
      if (type == EXTENSION_RECORD_TYPE) {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) {
          fault = GifErrorText(gif->Error);
          return;
        }
        if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
          DGifExtensionToGCB(block[0], block + 1, &control);
        }
        while (block != nullptr) {
          if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) {
            fault = GifErrorText(gif->Error);
            return;
          }
        }
        continue;
      }
      if (type != IMAGE_DESC_RECORD_TYPE) {
        fault = kCorruptText;
        return;
      }
      if (DGifGetImageDesc(gif.get()) == GIF_ERROR) {
        fault = GifErrorText(gif->Error);
        return;
      }
      const GifImageDesc& desc = gif->Image;
      if (!PictureSizeAllowed(desc.Width, desc.Height)) {
        fault = "GIF image is too large";
        return;
      }
      budget -= static_cast<long long>(desc.Width) * desc.Height + kFrameOverheadPixels;
      if (budget < 0) {
        fault = "GIF animation is too large";
        return;
      }
      const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
      Frame frame;
      frame.rect = QRect(desc.Left, desc.Top, desc.Width, desc.Height);
      frame.palette.assign(kPaletteSize, qRgb(0, 0, 0));
      if (map != nullptr) {
        for (int i = 0; i < std::min(map->ColorCount, kPaletteSize); ++i) {
          const GifColorType& c = map->Colors[i];
          frame.palette[i] = qRgb(c.Red, c.Green, c.Blue);
        }
      }
      frame.transparent = control.TransparentColor;
      frame.disposal = control.DisposalMode;
      frame.delay_ms = FrameDelayMs(control.DelayTime);
      control = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
      frame.pixels.resize(static_cast<std::size_t>(desc.Width) * desc.Height);
      // Interlaced pictures store rows in four passes: every 8th from 0, every 8th from 4,
      // every 4th from 2, every 2nd from 1.
      static constexpr int kPassStart[] = {0, 4, 2, 1};
      static constexpr int kPassStep[] = {8, 8, 4, 2};
      const int passes = desc.Interlace ? 4 : 1;
      for (int pass = 0; pass < passes; ++pass) {
        const int start = desc.Interlace ? kPassStart[pass] : 0;
        const int step = desc.Interlace ? kPassStep[pass] : 1;
        for (int y = start; y < desc.Height; y += step) {
          GifPixelType* line = frame.pixels.data() + static_cast<std::size_t>(y) * desc.Width;
          if (DGifGetLine(gif.get(), line, desc.Width) == GIF_ERROR) {
            fault = GifErrorText(gif->Error);
            return;
          }
        }
      }
      animation.m_frames.push_back(std::move(frame));
      if (max_frames > 0 && animation.FrameCount() >= max_frames)
        return;
    }
  };
  if (!PictureSizeAllowed(std::max(screen_width, 1), std::max(screen_height, 1))) {
    throw Error("GIF image is too large");
  }
  read_frames();
  // A fault after complete frames keeps them: the animation shows what could be read.
  if (animation.m_frames.empty())
    throw Error(fault.empty() ? kCorruptText : fault);

  // A screen of no size takes the extent of the first frame.
  if (screen_width <= 0 || screen_height <= 0) {
    const QRect& first = animation.m_frames.front().rect;
    screen_width = first.right() + 1;
    screen_height = first.bottom() + 1;
    if (!PictureSizeAllowed(screen_width, screen_height))
      throw Error("GIF image is too large");
  }
  animation.m_canvas = QImage(screen_width, screen_height, QImage::Format_ARGB32);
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
    const std::uint8_t* in =
        frame.pixels.data() + static_cast<std::size_t>(y - frame.rect.top()) * frame.rect.width();
    for (int x = area.left(); x <= area.right(); ++x) {
      const int index = in[x - frame.rect.left()];
      if (index != frame.transparent)
        out[x] = frame.palette[index];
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
  const Frame& frame = m_frames[index];
  m_index = index;
  if (frame.disposal == DISPOSE_PREVIOUS) {
    m_saved = m_canvas.copy(ClippedRect(frame));
  } else {
    m_saved = QImage();
  }
  return Draw(frame);
}

QRect GifAnimation::Advance() {
  if (m_frames.empty())
    return {};
  const int next = (m_index + 1) % FrameCount();
  if (next == 0) {
    Rewind();
    return m_canvas.rect();
  }
  const QRect disposed = Dispose(m_frames[m_index]);
  return disposed | Enter(next);
}

void GifAnimation::Rewind() {
  if (m_frames.empty())
    return;
  m_canvas.fill(Qt::transparent);
  Enter(0);
}

GifAnimation LoadGifAnimation(const std::string& path) {
  const std::vector<std::uint8_t> bytes = ReadMediaFile(path);
  return GifAnimation::Decode(bytes);
}

}  // namespace tw::media
