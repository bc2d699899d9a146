#include "media/metafile.h"

#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>

#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

extern "C" {
#include <libwmf/api.h>
#include <libwmf/font.h>
#include <libwmf/ipa.h>
#include <libwmf/svg.h>
}
#include <emf2svg.h>

#include "base/error.h"
#include "media/media_limits.h"
#include "media/metafile_check.h"
#include "media/wmf_text.h"

namespace tw::media {
namespace {

const char* const kInvalidText = kMetafileInvalidText;

// Both metafile kinds are turned into SVG by their libraries and drawn here by Qt SVG.
QImage RenderSvg(const QByteArray& svg, QSize size) {
  QSvgRenderer renderer(svg);
  if (!renderer.isValid())
    throw Error(kInvalidText);
  if (size.isEmpty())
    size = renderer.defaultSize();
  if (!PictureSizeAllowed(size.width(), size.height()))
    throw Error(kInvalidText);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull())
    throw Error(kInvalidText);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  painter.end();
  return image;
}

// Opens every font the library can map a metafile's font to: each name of its font table in
// each weight and slant, as a metafile's font record would ask for it. The library keeps the
// faces it opened for the life of its state. (Its other source of fonts, a Ghostscript font
// map, does not exist on the systems this runs on; a face found only there could not be
// opened once the decoder is shut off, and its text would be missing.)
void LoadAllWmfFonts(wmfAPI* api) {
  auto* font_data = static_cast<wmfFontData*>(api->font_data);
  auto* fontmap = static_cast<wmfFontmapData*>(font_data->user_data);
  for (const wmfFontMap* entry = fontmap->wmf; entry->name != nullptr; ++entry) {
    for (const int weight : {400, 700}) {
      for (const int italic : {0, 1}) {
        wmfFont font{};
        font.lfFaceName = entry->name;
        font.lfWeight = static_cast<U16>(weight);
        font.lfItalic = static_cast<U8>(italic);
        font_data->map(api, &font);
        wmf_free(api, font.user_data);
        // A missing font file fails only the metafiles that would draw text with it.
        api->err = wmf_E_None;
      }
    }
  }
}

using DrawText = void (*)(wmfAPI*, wmfDrawText_t*);
// The SVG device's own text drawing, which DrawTextForSvg hands the converted text to.
std::atomic<DrawText> g_svg_draw_text{nullptr};

// The SVG device writes a text's bytes into the SVG unchanged; it gets them as UTF-8 with
// XML's special characters escaped (WmfTextAsSvg). Positions and sizes were worked out from
// the original bytes before this is called.
void DrawTextForSvg(wmfAPI* api, wmfDrawText_t* draw_text) {
  const DrawText svg_draw_text = g_svg_draw_text.load();
  if (draw_text->str == nullptr || svg_draw_text == nullptr)
    return;
  const wmfFont* font = draw_text->dc != nullptr ? draw_text->dc->font : nullptr;
  std::string text;
  try {
    text = WmfTextAsSvg(draw_text->str, font != nullptr ? font->lfCharSet : 1);
  } catch (const std::exception&) {
    return;  // no exception may cross the library's C code: the text is left out
  }
  char* const original = draw_text->str;
  draw_text->str = text.data();
  svg_draw_text(api, draw_text);
  draw_text->str = original;
}

void ConvertTextsForSvg(wmfAPI* api) {
  auto* functions = static_cast<wmfFunctionReference*>(api->function_reference);
  if (functions == nullptr || functions->draw_text == DrawTextForSvg)
    return;
  g_svg_draw_text.store(functions->draw_text);
  functions->draw_text = DrawTextForSvg;
}

}  // namespace

WmfRenderer::WmfRenderer(bool load_all_fonts) {
  wmfAPI_Options options{};
  options.function = wmf_svg_function;
  const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR;
  if (wmf_api_create(&m_api, flags, &options) != wmf_E_None) {
    if (m_api != nullptr)
      wmf_api_destroy(m_api);
    m_api = nullptr;
    return;
  }
  ConvertTextsForSvg(m_api);
  if (load_all_fonts)
    LoadAllWmfFonts(m_api);
}

WmfRenderer::~WmfRenderer() {
  if (m_api != nullptr)
    wmf_api_destroy(m_api);
}

QImage WmfRenderer::Render(std::span<const std::uint8_t> bytes) {
  if (m_api == nullptr || !WmfIsWellFormed(bytes))
    throw Error(kInvalidText);
  // libwmf reads through a non-const pointer; give it its own copy.
  std::vector<unsigned char> data(bytes.begin(), bytes.end());
  wmfAPI* api = m_api;
  if (wmf_mem_open(api, data.data(), static_cast<long>(data.size())) != wmf_E_None) {
    throw Error(kInvalidText);
  }
  wmfD_Rect bbox{};
  if (wmf_scan(api, 0, &bbox) != wmf_E_None)
    throw Error(kInvalidText);
  unsigned int width = 0;
  unsigned int height = 0;
  if (wmf_display_size(api, &width, &height, 96, 96) != wmf_E_None ||
      !PictureSizeAllowed(width, height)) {
    throw Error(kInvalidText);
  }
  wmf_svg_t* device = WMF_SVG_GetData(api);
  device->out = wmf_stream_create(api, nullptr);
  if (device->out == nullptr)
    throw Error(kInvalidText);
  static char description[] = "picture";
  device->Description = description;
  device->bbox = bbox;
  device->width = width;
  device->height = height;
  const wmf_error_t played = wmf_play(api, 0, &bbox);
  char* svg = nullptr;
  unsigned long svg_length = 0;
  wmf_stream_destroy(api, device->out, &svg, &svg_length);
  device->out = nullptr;
  if (played != wmf_E_None || svg == nullptr)
    throw Error(kInvalidText);
  const QByteArray svg_bytes(svg, static_cast<qsizetype>(svg_length));
  return RenderSvg(svg_bytes, QSize(static_cast<int>(width), static_cast<int>(height)));
}

QImage DecodeWmf(std::span<const std::uint8_t> bytes) {
  WmfRenderer renderer(false);
  return renderer.Render(bytes);
}

QImage DecodeEmf(std::span<const std::uint8_t> bytes) {
  // The header record: type 1, then its size, then the bounds in device units (inclusive).
  constexpr std::size_t kHeaderMinimum = 88;
  const auto read32 = [&bytes](std::size_t at) {
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
  };
  if (bytes.size() < kHeaderMinimum || !EmfIsWellFormed(bytes))
    throw Error(kInvalidText);
  const long long width = static_cast<long long>(read32(16)) - read32(8) + 1;
  const long long height = static_cast<long long>(read32(20)) - read32(12) + 1;
  if (!PictureSizeAllowed(width, height))
    throw Error(kInvalidText);
  std::vector<char> data(bytes.begin(), bytes.end());
  generatorOptions options{};
  static char name_space[] = "";
  options.nameSpace = name_space;
  options.verbose = false;
  options.emfplus = true;
  options.svgDelimiter = true;
  options.imgWidth = static_cast<double>(width);
  options.imgHeight = static_cast<double>(height);
  char* svg = nullptr;
  std::size_t svg_length = 0;
  const int ok = emf2svg(data.data(), data.size(), &svg, &svg_length, &options);
  if (ok == 0 || svg == nullptr) {
    std::free(svg);
    throw Error(kInvalidText);
  }
  const QByteArray svg_bytes(svg, static_cast<qsizetype>(svg_length));
  std::free(svg);
  return RenderSvg(svg_bytes, QSize(static_cast<int>(width), static_cast<int>(height)));
}

}  // namespace tw::media
