// gen-default-skin: draws the default skin's artwork and writes the default skin archive.
//
//   gen-default-skin OUTPUT.ski [--pictures DIR]
//
// OUTPUT.ski is the archive the program carries (resources/zazud.ski). With --pictures, every
// picture is also written to DIR as a file of its own, with the skin file and a preview of the
// window with its window buttons and direction page, for looking at the artwork.

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "artwork.h"
#include "base/error.h"
#include "formats/zip_writer.h"
#include "layout.h"
#include "mono_bmp.h"
#include "skin_text.h"

namespace {

using namespace tw::tool::default_skin;

constexpr int kBackgroundQuality = 88;
constexpr int kButtonQuality = 92;

// The archive's member time: fixed, so that the archive is the same at every run.
constexpr int kStampYear = 2003;
constexpr int kStampMonth = 6;
constexpr int kStampDay = 17;
constexpr int kStampHour = 14;
constexpr int kStampMinute = 3;
constexpr int kStampSecond = 52;

std::vector<std::uint8_t> ProgressiveJpeg(const QImage& image, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(quality);
  writer.setProgressiveScanWrite(true);
  writer.setOptimizedWrite(true);
  if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) {
    throw tw::Error("Cannot write a JPEG picture: " + writer.errorString().toStdString());
  }
  return {bytes.begin(), bytes.end()};
}

void WriteFile(const std::string& path, const void* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) {
    throw tw::Error("Can not save data to the \"" + path + "\" file");
  }
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  WriteFile(path, bytes.data(), bytes.size());
}

// The window as the default skin shows it with the direction page up: background, window
// buttons, the action panel's page colour and direction buttons, outside the mask clear.
QImage Preview(const QImage& background, const QImage& mask, const SkinPictures& pictures) {
  QImage preview = background.convertToFormat(QImage::Format_ARGB32);
  QPainter p(&preview);
  p.fillRect(kPC1, QColor(212, 225, 231));
  for (const ButtonDesign& button : kButtons) {
    const bool direction = button.section == "PG" || button.section == "PD" ||
                           button.section == "PL" || button.section == "PP";
    if (!button.on_window && !direction) {
      continue;
    }
    const auto& normal = pictures.buttons.at(std::string(button.section)).first;
    QImage picture = QImage::fromData(normal.data(), static_cast<int>(normal.size()), "JPEG");
    const QPoint at = button.on_window ? QPoint(button.left, button.top)
                                       : kPC1.topLeft() + QPoint(button.left, button.top);
    p.drawImage(at, picture);
  }
  p.end();
  for (int y = 0; y < preview.height(); ++y) {
    for (int x = 0; x < preview.width(); ++x) {
      if (qGray(mask.pixel(x, y)) < 128) {
        preview.setPixel(x, y, 0);
      }
    }
  }
  return preview;
}

int Run(const std::vector<std::string>& args) {
  std::string output;
  std::string pictures_dir;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--pictures" && i + 1 < args.size()) {
      pictures_dir = args[++i];
    } else if (output.empty() && !args[i].empty() && args[i][0] != '-') {
      output = args[i];
    } else {
      output.clear();
      break;
    }
  }
  if (output.empty()) {
    std::fprintf(stderr, "usage: gen-default-skin OUTPUT.ski [--pictures DIR]\n");
    return 2;
  }

  const QImage mask = DrawMaskShape();
  const QImage background = DrawBackground();
  SkinPictures pictures;
  pictures.mask = WriteMonoBmp(mask);
  pictures.background = ProgressiveJpeg(background, kBackgroundQuality);
  for (const ButtonDesign& button : kButtons) {
    pictures.buttons[std::string(button.section)] = {
        ProgressiveJpeg(DrawButton(button, false, background), kButtonQuality),
        ProgressiveJpeg(DrawButton(button, true, background), kButtonQuality)};
  }
  pictures.warning = ProgressiveJpeg(DrawWarning(background), kButtonQuality);

  const std::string text = SkinFileText(pictures);
  const std::vector<std::uint8_t> archive = tw::formats::PackSkinArchive(
      {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, false,
      tw::formats::MakeDosTimestamp(kStampYear, kStampMonth, kStampDay, kStampHour, kStampMinute,
                                    kStampSecond));
  WriteFile(output, archive);

  if (!pictures_dir.empty()) {
    QDir().mkpath(QString::fromStdString(pictures_dir));
    const std::string dir = pictures_dir + "/";
    WriteFile(dir + "Maska.bmp", pictures.mask);
    WriteFile(dir + "Skin.jpg", pictures.background);
    for (const auto& [section, pair] : pictures.buttons) {
      WriteFile(dir + section + "_MP1.jpg", pair.first);
      WriteFile(dir + section + "_MP2.jpg", pair.second);
    }
    WriteFile(dir + "PUwaga_MP1.jpg", pictures.warning);
    WriteFile(dir + "skin.ski", text.data(), text.size());
    Preview(background, mask, pictures).save(QString::fromStdString(dir + "preview.png"));
  }
  std::printf("%s: %zu bytes (skin file %zu bytes)\n", output.c_str(), archive.size(), text.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Drawing text needs a GUI application; no screen is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QGuiApplication app(argc, argv);
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gen-default-skin: %s\n", tw::ErrorReportText(e.what()).c_str());
    return 1;
  }
}
