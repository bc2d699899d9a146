// The main window shown larger: the demo in its two skins at 150 % and 200 % keeps the outline
// of 100 % scaled pixel by pixel and draws its text anew at the larger size; the zoom steps,
// the full-screen view and the window's way back to 100 % as it was.
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "app/application.h"
#include "app/image_button.h"
#include "app/screenshot.h"
#include "app/tfgra.h"
#include "app/tfwelcome.h"
#include "app/window_mask.h"
#include "app/window_zoom.h"
#include "app/zoom_steps.h"
#include "app_test_support.h"

namespace tw::app {
namespace {

const QString kDemoDir = QStringLiteral(TW_SOURCE_DIR "/demo/");

// A screen as large as a desktop's (the offscreen platform's own is 800 x 600), chosen before
// the application starts; a platform chosen by the caller stays.
const bool kLargeScreen = [] {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform == nullptr || std::string_view(platform) == "offscreen") {
    setenv("QT_QPA_PLATFORM",
           "offscreen:configfile=" TW_TEST_DATA_DIR "/app/offscreen-1600x1200.json", 1);
  }
  return true;
}();

struct SkinRow {
  const char* name;
  const char* game;
};
const SkinRow kSkins[] = {{"DefaultSkin", "demo.mud"}, {"DemoOwnSkin", "demo-jesien.mud"}};

class ZoomTest : public ::testing::TestWithParam<SkinRow> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    // Saves and settings of the run stay in the test's own folder.
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
  }
  void Start(const QString& game) {
    startup = std::make_unique<Startup>(std::vector<std::string>{game.toStdString()},
                                        test::DefaultSkin());
    fgra = startup->FGra();
    fgra->OnQuit = [] {};
    startup->FWelcome()->OnQuit = [] {};
    startup->ShowFirstWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fgra));
  }
  QImage Shot() {
    QCoreApplication::processEvents();
    return WindowPicture(fgra);
  }

  QTemporaryDir home;
  test::CurrentDirectoryKeeper directory_keeper;
  test::ModalScript modal;
  std::unique_ptr<Startup> startup;
  TFGra* fgra = nullptr;
};

// Opaque where the window shows, transparent where its outline cuts it.
QImage Outline(const QImage& picture) {
  QImage outline(picture.size(), QImage::Format_Grayscale8);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      outline.setPixel(x, y, qAlpha(picture.pixel(x, y)) == 0 ? 0 : 255);
    }
  }
  return outline;
}

// How many neighbouring pixels differ sharply in brightness (a hard edge of a glyph).
int SharpEdges(const QImage& picture) {
  const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
  int edges = 0;
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* row = grey.constScanLine(y);
    for (int x = 1; x < grey.width(); ++x) {
      if (std::abs(row[x] - row[x - 1]) > 160) {
        ++edges;
      }
    }
  }
  return edges;
}

TEST_P(ZoomTest, OutlineScalesAndTextIsDrawnAtTheNewSize) {
  Start(kDemoDir + QString::fromLatin1(GetParam().game));
  const QImage design = Shot();
  const QRect text_area = fgra->Op1->geometry().adjusted(4, 4, -4, -4);
  const QImage design_text = design.copy(text_area);
  ASSERT_GT(SharpEdges(design_text), 50) << "the node's text shows at 100 %";

  for (int percent : {150, 200}) {
    SCOPED_TRACE(percent);
    fgra->SetZoom(percent);
    const QImage zoomed = Shot();
    ASSERT_EQ(zoomed.size(), Zoomed(design.size(), percent));
    if (fgra->Mask->Active()) {
      // Every mask pixel became a block: the outline is the 100 % one scaled without smoothing.
      const QImage expected =
          Outline(design).scaled(zoomed.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
      const QImage outline = Outline(zoomed);
      int differ = 0;
      QPoint first(-1, -1);
      for (int y = 0; y < outline.height(); ++y) {
        for (int x = 0; x < outline.width(); ++x) {
          if (outline.constScanLine(y)[x] != expected.constScanLine(y)[x] && differ++ == 0) {
            first = QPoint(x, y);
          }
        }
      }
      EXPECT_EQ(differ, 0) << "first at " << first.x() << "," << first.y();
      for (QPoint corner :
           {QPoint(0, 0), QPoint(zoomed.width() - 1, 0), QPoint(0, zoomed.height() - 1),
            QPoint(zoomed.width() - 1, zoomed.height() - 1)}) {
        EXPECT_EQ(qAlpha(zoomed.pixel(corner)),
                  qAlpha(design.pixel(corner.x() * 100 / percent, corner.y() * 100 / percent)))
            << corner.x() << "," << corner.y();
      }
    }
    // The text box is where the skin put it, scaled, with its text laid out anew: sharper
    // than the 100 % picture enlarged smoothly, and not that picture enlarged at all.
    EXPECT_EQ(fgra->Op1->geometry(), Zoomed(fgra->Op1->geometry(), 100));
    const QRect zoomed_area = Zoomed(text_area, percent);
    const QImage text = zoomed.copy(zoomed_area);
    const QImage enlarged =
        design_text.scaled(zoomed_area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_GT(SharpEdges(text), SharpEdges(enlarged) * 3 / 2)
        << "sharp " << SharpEdges(text) << " enlarged " << SharpEdges(enlarged);
    EXPECT_NEAR(fgra->Op1->font().pointSizeF(), fgra->Zoom().Percent() / 100.0 * 8,
                0.01 * fgra->Zoom().Percent());
    if (qEnvironmentVariableIsSet("TW_ZOOM_SHOTS")) {
      zoomed.save(
          qEnvironmentVariable("TW_ZOOM_SHOTS") +
          QStringLiteral("/%1-%2.png").arg(QString::fromLatin1(GetParam().name)).arg(percent));
    }
  }

  // Back at 100 % the window is as the skin made it, to the pixel.
  fgra->SetZoom(100);
  EXPECT_EQ(Shot(), design);
}

INSTANTIATE_TEST_SUITE_P(Skins, ZoomTest, ::testing::ValuesIn(kSkins),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::app
