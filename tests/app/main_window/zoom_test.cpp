// The main window shown larger: the demo in its two skins at 150 % and 200 % keeps the outline
// of 100 % scaled pixel by pixel and draws its text anew at the larger size; the zoom steps,
// the full-screen view and the window's way back to 100 % as it was.
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "app/app_test_support.h"
#include "app/main_window/main_window.h"
#include "app/main_window/window_mask.h"
#include "app/main_window/window_zoom.h"
#include "app/program/application.h"
#include "app/program/screenshot.h"
#include "app/widgets/image_button.h"
#include "app/widgets/zoom_steps.h"
#include "app/windows/welcome_window.h"
#include "engine/game.h"
#include "media/mixer_volume.h"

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
    main_window = startup->GameWindow();
    main_window->OnQuit = [] {};
    startup->Welcome()->OnQuit = [] {};
    startup->ShowFirstWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_window));
  }
  QImage Shot() {
    QCoreApplication::processEvents();
    return WindowPicture(main_window);
  }

  QTemporaryDir home;
  test::ModalScript modal;
  std::unique_ptr<Startup> startup;
  MainWindow* main_window = nullptr;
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
  const QRect text_area = main_window->NodeText()->geometry().adjusted(4, 4, -4, -4);
  const QImage design_text = design.copy(text_area);
  ASSERT_GT(SharpEdges(design_text), 50) << "the node's text shows at 100 %";

  for (int percent : {150, 200}) {
    SCOPED_TRACE(percent);
    main_window->SetZoom(percent);
    const QImage zoomed = Shot();
    ASSERT_EQ(zoomed.size(), Zoomed(design.size(), percent));
    if (main_window->Outline()->Active()) {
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
    EXPECT_EQ(main_window->NodeText()->geometry(),
              Zoomed(main_window->NodeText()->geometry(), 100));
    const QRect zoomed_area = Zoomed(text_area, percent);
    const QImage text = zoomed.copy(zoomed_area);
    const QImage enlarged =
        design_text.scaled(zoomed_area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_GT(SharpEdges(text), SharpEdges(enlarged) * 3 / 2)
        << "sharp " << SharpEdges(text) << " enlarged " << SharpEdges(enlarged);
    EXPECT_NEAR(main_window->NodeText()->font().pointSizeF(),
                main_window->Zoom().Percent() / 100.0 * 8, 0.01 * main_window->Zoom().Percent());
    if (qEnvironmentVariableIsSet("TW_ZOOM_SHOTS")) {
      zoomed.save(
          qEnvironmentVariable("TW_ZOOM_SHOTS") +
          QStringLiteral("/%1-%2.png").arg(QString::fromLatin1(GetParam().name)).arg(percent));
    }
  }

  // Back at 100 % the window is as the skin made it, to the pixel.
  main_window->SetZoom(100);
  EXPECT_EQ(Shot(), design);
}

INSTANTIATE_TEST_SUITE_P(Skins, ZoomTest, ::testing::ValuesIn(kSkins),
                         [](const auto& row) { return std::string(row.param.name); });

class ViewKeysTest : public ZoomTest {
 protected:
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    main_window->activateWindow();
    QTest::keyClick(main_window, key, modifiers);
    QCoreApplication::processEvents();
  }
  QString Banner() const {
    return main_window->Label(skin::Control::BannerText)->isVisible()
               ? main_window->Label(skin::Control::BannerText)->text()
               : QString();
  }
};

// The zoom keys walk the steps; a step the screen cannot show is refused with a word; the zoom
// holds when the game starts again and when another game (with another skin) is opened.
TEST_F(ViewKeysTest, ZoomKeysStepAndTheZoomHolds) {
  Start(kDemoDir + QStringLiteral("demo.mud"));
  const QSize design = main_window->size();
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int percent;
  };
  const Step steps[] = {
      {Qt::Key_Plus, Qt::ControlModifier, 125},
      {Qt::Key_Equal, Qt::ControlModifier, 150},
      {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, 200},
      {Qt::Key_Minus, Qt::ControlModifier, 150},
      {Qt::Key_0, Qt::ControlModifier, 100},
      {Qt::Key_Minus, Qt::ControlModifier, 100},
      {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 125},
  };
  for (const Step& step : steps) {
    Key(step.key, step.modifiers);
    EXPECT_EQ(main_window->ZoomPercent(), step.percent);
    EXPECT_EQ(main_window->size(), Zoomed(design, step.percent));
    EXPECT_EQ(Banner(), QStringLiteral("Powiększenie: %1 %").arg(step.percent));
  }
  // 685 x 381 at 250 % is wider than the 1600-pixel screen.
  main_window->SetZoom(200);
  Key(Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(main_window->ZoomPercent(), 200);
  EXPECT_EQ(Banner(), QStringLiteral("Większe powiększenie nie zmieści się na ekranie"));
  const QRect screen = main_window->screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(main_window->frameGeometry())) << "the window stays on the screen";

  // An item picked up at 200 % shows its icon at twice its size, from the picture itself.
  main_window->GameSession().Choose(2);  // the inn
  main_window->GameSession().Choose(1);
  main_window->GameSession().Choose(1);  // the lantern
  ASSERT_EQ(main_window->InventoryList()->count(), 1);
  EXPECT_EQ(main_window->InventoryList()->iconSize(), QSize(64, 64));
  EXPECT_EQ(main_window->InventoryList()->item(0)->icon().availableSizes(),
            QList<QSize>{QSize(64, 64)});
  main_window->SetZoom(100);
  EXPECT_EQ(main_window->InventoryList()->item(0)->icon().availableSizes(),
            QList<QSize>{QSize(32, 32)});
  main_window->SetZoom(200);

  main_window->GameSession().Replay();
  EXPECT_EQ(main_window->size(), Zoomed(design, 200)) << "a new play-through";
  main_window->GameSession().SetGamePath(
      (kDemoDir + QStringLiteral("demo-jesien.mud")).toStdString());
  main_window->GameSession().Load(main_window->GameSession().GamePath());
  const QSize skinned = main_window->Outline()->Mask().size();
  EXPECT_NE(skinned, design);
  EXPECT_EQ(main_window->size(), Zoomed(skinned, 200)) << "another game with its own skin";
  EXPECT_EQ(main_window->NodeText()->font().pointSizeF(), 16);
}

// F11 covers the screen in black with the window's content at the largest step that fits,
// centred; Escape (or F11 again) brings the window back as it was.
TEST_F(ViewKeysTest, FullScreenShowsTheLargestStepCentredOnBlack) {
  Start(kDemoDir + QStringLiteral("demo-jesien.mud"));
  // A key that does nothing: the focused button shows the keyboard's focus ring from now on.
  Key(Qt::Key_F12);
  const QImage design = Shot();
  const QPoint place = main_window->pos();
  const QRect op1 = main_window->NodeText()->geometry();
  for (Qt::Key leave : {Qt::Key_Escape, Qt::Key_F11}) {
    Key(Qt::Key_F11);
    ASSERT_TRUE(test::WaitFor([&] { return main_window->size() == QSize(1600, 1200); }));
    // 685 x 381 (this skin: its mask's size) at 250 % is too wide; at 200 % it fits.
    const QSize content = Zoomed(design.size(), 200);
    const QPoint origin((1600 - content.width()) / 2, (1200 - content.height()) / 2);
    EXPECT_EQ(main_window->Zoom().ContentRect(), QRect(origin, content));
    EXPECT_EQ(main_window->NodeText()->geometry(), Zoomed(op1, 200).translated(origin));
    const QImage screen = Shot();
    ASSERT_EQ(screen.size(), QSize(1600, 1200));
    for (QPoint black : {QPoint(5, 5), QPoint(1590, 1190), origin, QPoint(origin.x() - 1, 600)}) {
      EXPECT_EQ(screen.pixel(black), qRgb(0, 0, 0)) << black.x() << "," << black.y();
    }
    EXPECT_NE(screen.pixel(origin + Zoomed(op1.center(), 200)), qRgb(0, 0, 0));
    // A new play-through applies the skin again: the view stays as it was.
    main_window->GameSession().Replay();
    EXPECT_EQ(main_window->size(), QSize(1600, 1200));
    EXPECT_EQ(main_window->Zoom().ContentRect(), QRect(origin, content));
    // Zoom keys wait until the full screen is left.
    Key(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(main_window->Zoom().Percent(), 200);
    Key(leave);
    ASSERT_TRUE(test::WaitFor([&] { return main_window->size() == design.size(); }));
    EXPECT_EQ(main_window->pos(), place);
    EXPECT_EQ(Shot(), design);
  }
  // Another game, in the default skin (685 x 381), opened in full screen.
  Key(Qt::Key_F11);
  ASSERT_TRUE(test::WaitFor([&] { return main_window->size() == QSize(1600, 1200); }));
  main_window->GameSession().SetGamePath((kDemoDir + QStringLiteral("demo.mud")).toStdString());
  main_window->GameSession().Load(main_window->GameSession().GamePath());
  EXPECT_EQ(main_window->size(), QSize(1600, 1200));
  EXPECT_EQ(main_window->Zoom().ContentRect(), QRect(QPoint(115, 219), QSize(1370, 762)));
  Key(Qt::Key_F11);
  ASSERT_TRUE(test::WaitFor([&] { return main_window->size() == QSize(685, 381); }));
}

// F7/F8 turn the music, Shift+F7/Shift+F8 the sounds down and up by a tenth, within 0 .. 100;
// Ctrl+M silences both and gives them back; the banner says each new level, and the levels
// hold over a new play-through.
TEST_F(ViewKeysTest, LoudnessKeysSetTheLevelsAndSayThem) {
  Start(kDemoDir + QStringLiteral("demo.mud"));
  struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int music;
    int sounds;
    bool muted;
    const char* banner;
  };
  const Press presses[] = {
      {Qt::Key_F8, Qt::NoModifier, 100, 100, false, "Muzyka: 100 %"},
      {Qt::Key_F7, Qt::NoModifier, 90, 100, false, "Muzyka: 90 %"},
      {Qt::Key_F7, Qt::ShiftModifier, 90, 90, false, "Dźwięki: 90 %"},
      {Qt::Key_M, Qt::ControlModifier, 90, 90, true, "Wyciszone: muzyka i dźwięki"},
      {Qt::Key_M, Qt::ControlModifier, 90, 90, false, "Dźwięk włączony: muzyka 90 %, dźwięki 90 %"},
      {Qt::Key_M, Qt::ControlModifier, 90, 90, true, "Wyciszone: muzyka i dźwięki"},
      {Qt::Key_F8, Qt::ShiftModifier, 90, 100, false, "Dźwięki: 100 %"},
  };
  for (const Press& press : presses) {
    Key(press.key, press.modifiers);
    const media::Loudness& now = media::CurrentLoudness();
    EXPECT_EQ(now.music, press.music);
    EXPECT_EQ(now.sounds, press.sounds);
    EXPECT_EQ(now.muted, press.muted);
    EXPECT_EQ(Banner(), QString::fromUtf8(press.banner));
  }
  for (int i = 0; i < 12; ++i) {
    Key(Qt::Key_F7);
  }
  EXPECT_EQ(media::CurrentLoudness().music, 0);
  EXPECT_EQ(Banner(), QStringLiteral("Muzyka: 0 %"));
  main_window->GameSession().Replay();
  EXPECT_EQ(media::CurrentLoudness().music, 0);
  EXPECT_EQ(media::CurrentLoudness().sounds, 100);
}

// The zoom and the loudness are kept in the settings file and come back in the next run; a
// damaged file gives the defaults.
TEST_F(ViewKeysTest, ZoomAndLoudnessAreKeptBetweenRuns) {
  Start(kDemoDir + QStringLiteral("demo.mud"));
  const QSize design = main_window->size();
  Key(Qt::Key_Equal, Qt::ControlModifier);
  Key(Qt::Key_F7);
  Key(Qt::Key_F7, Qt::ShiftModifier);
  Key(Qt::Key_F7, Qt::ShiftModifier);
  Key(Qt::Key_M, Qt::ControlModifier);
  startup.reset();
  media::SetLoudness({});

  QFile file(home.filePath(QStringLiteral("config/talewright/settings.conf")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  for (const char* line : {"zoom=125", "music-volume=90", "sound-volume=80", "muted=1"}) {
    EXPECT_TRUE(lines.contains(line)) << line;
  }
  file.close();

  Start(kDemoDir + QStringLiteral("demo.mud"));
  EXPECT_EQ(main_window->size(), Zoomed(design, 125));
  EXPECT_EQ(media::CurrentLoudness(), (media::Loudness{90, 80, true}));
  startup.reset();

  test::WriteFile(file.fileName(), "zoom=125\nmusic-volume=10\nno setting here\n");
  Start(kDemoDir + QStringLiteral("demo.mud"));
  EXPECT_EQ(main_window->size(), design);
  EXPECT_EQ(media::CurrentLoudness(), media::Loudness{});
}

// A settings file that cannot be written: the change holds for this run, and one box (not
// one a key press) says why it is not kept.
TEST_F(ViewKeysTest, SettingsThatCannotBeKeptSayWhyOnce) {
  test::WriteFile(home.filePath(QStringLiteral("config")), "a file where the folder should be");
  Start(kDemoDir + QStringLiteral("demo.mud"));
  Key(Qt::Key_F7);
  Key(Qt::Key_F7);
  EXPECT_EQ(media::CurrentLoudness().music, 80);
  EXPECT_EQ(Banner(), QStringLiteral("Muzyka: 80 %"));
  ASSERT_EQ(modal.Records().size(), 1u);
  EXPECT_EQ(modal.Records()[0].icon, QMessageBox::Warning);
  EXPECT_EQ(modal.Records()[0].text,
            QStringLiteral("Nie można zapisać pliku \"%1\": nie ma takiego folderu.")
                .arg(home.filePath(QStringLiteral("config/talewright/settings.conf"))));
}

}  // namespace
}  // namespace tw::app
