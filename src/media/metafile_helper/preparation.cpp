#include "media/metafile_helper/preparation.h"

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstring>

#include "media/metafile_limits.h"

namespace tw::media::helper {
namespace {

// The character conversions the EMF library opens while it renders text.
constexpr const char* kConversions[][2] = {
    {"UTF-16LE", "UTF-32LE"},
    {"UTF-32LE", "UTF-16LE"},
    {"UTF-32LE", "LATIN1"},
    {"UTF-32LE", "UTF-8"},
    {"UTF-8", "UTF-32LE"},
    {"UTF-16LE", "UTF-8"},
    {"UTF-8", "UTF-16LE"},
    {"LATIN1//TRANSLIT", "UTF-16LE"},
    {"LATIN1//TRANSLIT", "UTF-32LE"},
    {"UTF-8", "LATIN1"},
};

// Decoders report nothing on their own; the player shows one message for every failure.
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Opens one engine for every style of every installed family and keeps it: Qt keeps a font
// file's face open while any engine of it lives, so later text in any size finds its face
// without opening the file again.
std::vector<QRawFont> OpenAllFonts() {
  std::vector<QRawFont> fonts;
  for (const QString& family : QFontDatabase::families()) {
    for (const QString& style : QFontDatabase::styles(family)) {
      QRawFont raw = QRawFont::fromFont(QFontDatabase::font(family, style, 12));
      if (raw.isValid())
        fonts.push_back(raw);
    }
  }
  return fonts;
}

// Loads the image format plugins (an embedded picture's format is found by asking each one),
// and runs text, paths and pictures once through the SVG renderer and the painter.
void WarmUpRendering() {
  QImage pixel(1, 1, QImage::Format_ARGB32);
  pixel.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  pixel.save(&buffer, "PNG");
  QImage::fromData(png);
  for (const QByteArray& format : QImageReader::supportedImageFormats()) {
    QBuffer empty;
    QImageReader(&empty, format).canRead();
  }
  const QByteArray svg =
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
      "width='40' height='20'><path d='M0 0 L40 20' stroke='black'/>"
      "<text x='1' y='15' style='font-family:Helvetica; font-size:12'>Zg\xc5\xbc</text>"
      "<image x='0' y='0' width='1' height='1' xlink:href='data:image/png;base64," +
      png.toBase64() + "'/></svg>";
  QSvgRenderer renderer(svg);
  QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
}

// The helper's address space now, in bytes (0 when it cannot be read).
std::size_t AddressSpaceNow() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr)
    return 0;
  char line[256];
  unsigned long long kilobytes = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "VmSize: %llu kB", &kilobytes) == 1)
      break;
  }
  std::fclose(status);
  return static_cast<std::size_t>(kilobytes) * 1024;
}

}  // namespace

Preparation::Preparation(char* argv0) {
  static char platform_option[] = "-platform";
  static char platform[] = "offscreen";
  m_argv[0] = argv0;
  m_argv[1] = platform_option;
  m_argv[2] = platform;
  m_argv[3] = nullptr;
  qInstallMessageHandler(Quiet);
  m_application = std::make_unique<QGuiApplication>(m_argc, m_argv);
  m_fonts = OpenAllFonts();
  for (const auto& pair : kConversions) {
    const iconv_t conversion = iconv_open(pair[0], pair[1]);
    if (conversion != reinterpret_cast<iconv_t>(-1))
      m_conversions.push_back(conversion);
  }
  WarmUpRendering();
  m_wmf = std::make_unique<WmfRenderer>(true);
  const std::size_t now = AddressSpaceNow();
  m_address_space_limit = now == 0 ? 0 : now + kMetafileDecoderMemoryBytes;
}

Preparation::~Preparation() {
  for (const iconv_t conversion : m_conversions)
    iconv_close(conversion);
}

}  // namespace tw::media::helper
