// The next nodes' media read ahead in the real main window: a node whose picture was decoded
// ahead shows the pixels that decoding it on the click shows, for every kind of picture; a file
// replaced after it was read ahead is read again; the cache keeps within its bound on a walk
// through large pictures; a failure met ahead is reported once, when its node is shown.
#include <QBuffer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStackedWidget>
#include <QTest>

#include <random>

#include "app/app_test_support.h"
#include "app/main_window/main_window.h"
#include "app/widgets/animated_image.h"
#include "app/widgets/image_button.h"
#include "app/widgets/still_image.h"
#include "base/error.h"
#include "media/media_cache.h"
#include "media/media_player.h"
#include "media/picture.h"

namespace tw::app {
namespace {

using test::ModalScript;

const QString kMedia = QStringLiteral(TW_TEST_DATA_DIR "/media/");

class NextNodesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }

  QString Path(const QString& name) const { return folder.filePath(name); }

  // Loads the game of `script` (CR LF added) and shows the window with its first node.
  void Start(const QString& script) {
    QByteArray plain = script.toLatin1();
    plain.replace("\n", "\r\n");
    test::WriteGame(plain, Path("gra.mud"));
    window = std::make_unique<MainWindow>(test::DefaultSkin());
    window->OnQuit = [] {};
    ASSERT_TRUE(window->LoadGame(Path("gra.mud").toStdString()));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  // The reading ahead for the node shown has ended (a person reads the node meanwhile).
  void ReadTheNode() {
    ASSERT_TRUE(test::WaitFor([this] { return window->NextNodesReady(); }));
  }

  void Click(skin::Control button) {
    QTest::mouseClick(window->Button(button), Qt::LeftButton, {},
                      window->Button(button)->rect().center());
  }

  QImage PicturePage() const { return window->PicturePages()->grab().toImage(); }

  std::size_t Hits() const { return window->PrefetchCache().Counts().hits; }

  ModalScript boxes;
  QTemporaryDir folder;
  std::unique_ptr<MainWindow> window;
};

struct PictureRow {
  const char* name;
  const char* fixture;
  const char* file;  // as the game names it
};

class PrefetchedPictureTest : public NextNodesTest,
                              public ::testing::WithParamInterface<PictureRow> {};

// The node is shown from the cache, then the same file is decoded on the spot as before: the
// picture page looks the same, pixel for pixel.
TEST_P(PrefetchedPictureTest, ShowsThePixelsOfAPictureDecodedOnTheClick) {
  const PictureRow& row = GetParam();
  ASSERT_TRUE(QFile::copy(kMedia + row.fixture, Path(row.file)));
  Start(QStringLiteral("[Projekt]\n[Start]\nTyp=S\nOC=1\nO_0=Tekst.\ns1e=1\ns1a=Obraz\n"
                       "[Obraz]\nTyp=S\nOC=1\nO_0=Obraz.\nRys=%1\n")
            .arg(QString::fromLatin1(row.file)));
  ReadTheNode();
  const std::size_t hits = Hits();
  Click(skin::Control::Choice1);
  EXPECT_EQ(Hits(), hits + 1) << "decoded ahead";
  EXPECT_FALSE(window->PicturePending()) << "shown with its node";
  ASSERT_TRUE(boxes.Records().empty()) << boxes.Records().front().text.toStdString();
  const QImage prefetched = PicturePage();

  const std::string path = Path(row.file).toStdString();
  if (window->PicturePages()->currentWidget() ==
      window->PicturePageWidget(engine::PicturePage::Animation)) {
    const QImage first_frame = window->Animation()->CurrentFrame();
    window->Animation()->LoadFromFile(path);
    EXPECT_EQ(window->Animation()->CurrentFrame(), first_frame);
  } else {
    const QImage picture = window->StillPicture()->Picture();
    window->StillPicture()->LoadFromFile(path);
    EXPECT_EQ(window->StillPicture()->Picture(), picture);
  }
  EXPECT_EQ(PicturePage(), prefetched);
}

const PictureRow kPictureRows[] = {
    {"jpeg_larger_than_the_frame", "wide.jpg", "szeroki.jpg"},
    {"bitmap", "hall.bmp", "sala.bmp"},
    {"icon", "hall.ico", "sala.ico"},
    {"gif_animation_first_frame", "compose.gif", "ruch.gif"},
    {"gif_in_capitals_as_a_still", "hall.GIF", "sala.GIF"},
#ifdef TW_METAFILE_HELPER_PATH
    {"wmf_through_the_sandbox", "text.wmf", "napis.wmf"},
    {"emf_through_the_sandbox", "text.emf", "napis.emf"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Rows, PrefetchedPictureTest, ::testing::ValuesIn(kPictureRows),
                         [](const ::testing::TestParamInfo<PictureRow>& row) {
                           return std::string(row.param.name);
                         });

// A picture rewritten in place (same file, same size) after it was decoded ahead: the node
// shows the new picture, once it has been decoded again.
TEST_F(NextNodesTest, PictureRewrittenAfterItsPrefetchShowsItsNewContent) {
  QImage red(40, 30, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(Path("obraz.bmp"), "BMP"));
  Start(
      QStringLiteral("[Projekt]\n[Start]\nTyp=S\nOC=1\nO_0=Tekst.\ns1e=1\ns1a=Obraz\n"
                     "[Obraz]\nTyp=S\nOC=1\nO_0=Obraz.\nRys=obraz.bmp\n"));
  ReadTheNode();
  QImage blue = red;
  blue.fill(Qt::blue);
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(blue.save(&buffer, "BMP"));
  }
  QFile file(Path("obraz.bmp"));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_EQ(file.size(), bytes.size());
  file.write(bytes);
  file.close();

  const std::size_t hits = Hits();
  Click(skin::Control::Choice1);
  EXPECT_EQ(Hits(), hits) << "the picture read ahead is not used";
  EXPECT_EQ(window->NodeText()->toPlainText(), QStringLiteral("Obraz.")) << "shown at once";
  ASSERT_TRUE(test::WaitFor([this] { return !window->PicturePending(); }));
  EXPECT_EQ(window->StillPicture()->Picture().pixel(5, 5), qRgb(0, 0, 255));
  EXPECT_TRUE(boxes.Records().empty());
}

// Thirty nodes of large pictures of their own (bitmaps and animations made by ImageMagick),
// walked at random with a bound smaller than one node's neighbours together.
TEST_F(NextNodesTest, CacheNeverExceedsItsBoundOnARandomWalk) {
  constexpr int kNodes = 30;
  const QStringList made[] = {
      {"-size", "900x700", "plasma:red-blue", Path("duzy0.bmp")},
      {"-size", "1000x600", "gradient:green-yellow", Path("duzy1.bmp")},
      {"-size", "640x480", "xc:red", "xc:blue", "xc:green", "-loop", "0", Path("ruch0.gif")},
  };
  for (const QStringList& arguments : made) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), arguments), 0) << "ImageMagick";
  }
  QString script = QStringLiteral("[Projekt]\n");
  std::mt19937 shape(29);
  for (int i = 0; i < kNodes; ++i) {
    const QString source =
        i % 3 == 2 ? QStringLiteral("ruch0.gif") : QStringLiteral("duzy%1.bmp").arg(i % 2);
    const QString picture = QStringLiteral("obraz%1.%2").arg(i).arg(source.section('.', 1));
    ASSERT_TRUE(QFile::copy(Path(source), Path(picture)));
    script += QStringLiteral("[%1]\nTyp=S\nOC=1\nO_0=Wezel %2.\nRys=%3\n")
                  .arg(i == 0 ? QStringLiteral("Start") : QStringLiteral("W%1").arg(i))
                  .arg(i)
                  .arg(picture);
    for (int choice = 1; choice <= 4; ++choice) {
      const int target = static_cast<int>(shape() % kNodes);
      script += QStringLiteral("s%1e=1\ns%1a=%2\n")
                    .arg(choice)
                    .arg(target == 0 ? QStringLiteral("Start") : QStringLiteral("W%1").arg(target));
    }
  }
  Start(script);
  constexpr std::size_t kBound = 8u * 1024 * 1024;  // two or three of these pictures
  window->PrefetchCache().SetBound(kBound);
  std::size_t largest = 0;
  const auto within_bound = [&] {
    largest = std::max(largest, window->PrefetchCache().HeldBytes());
    return window->PrefetchCache().HeldBytes() <= kBound;
  };
  std::mt19937 route(7);
  for (int click = 0; click < 40; ++click) {
    ASSERT_TRUE(test::WaitFor([&] { return !within_bound() || window->NextNodesReady(); }));
    ASSERT_TRUE(within_bound()) << "after click " << click;
    Click(static_cast<skin::Control>(static_cast<int>(skin::Control::Choice1) +
                                     static_cast<int>(route() % 4)));
    ASSERT_TRUE(within_bound()) << "click " << click;
  }
  EXPECT_GT(largest, kBound / 2) << "the cache was used";
  EXPECT_GT(Hits(), 10u);
  EXPECT_TRUE(boxes.Records().empty());
}

// A damaged picture and a damaged sound, both met while reading ahead: nothing is said until
// the node is shown, then each failure once, in the words that decoding it then would use; and
// again each time the node is shown.
TEST_F(NextNodesTest, PrefetchFailureIsReportedOnceWhenItsNodeIsShown) {
  ASSERT_TRUE(QFile::copy(kMedia + "truncated.jpg", Path("zly.jpg")));
  ASSERT_TRUE(QFile::copy(kMedia + "broken.wav", Path("zly.wav")));
  ASSERT_TRUE(QFile::copy(kMedia + "beep.wav", Path("dobry.wav")));
  Start(
      QStringLiteral("[Projekt]\n[Start]\nTyp=S\nOC=1\nO_0=Tekst.\nSnd=dobry.wav\ns1e=1\n"
                     "s1a=Zly\n[Zly]\nTyp=S\nOC=1\nO_0=Zly.\nRys=zly.jpg\nSnd=zly.wav\n"
                     "s1e=1\ns1a=Start\n"));
  // What decoding each on the spot says.
  QStringList expected;
  const std::function<void()> decoders[] = {
      [this] { media::LoadPicture(Path("zly.jpg").toStdString()); },
      [this] {
        media::MediaPlayer player;
        player.SetFileName(Path("zly.wav").toStdString());
        player.Open();
      }};
  for (const auto& decode : decoders) {
    try {
      decode();
      FAIL() << "the fixture does not fail";
    } catch (const Error& error) {
      expected << QString::fromStdString(ErrorReportText(error.what()));
    }
  }
  for (int visit = 0; visit < 2; ++visit) {
    ReadTheNode();
    const std::size_t before = boxes.Records().size();
    ASSERT_EQ(before, 0u) << "nothing said while reading ahead";
    const std::size_t hits = Hits();
    Click(skin::Control::Choice1);
    EXPECT_EQ(Hits(), hits + 2) << "both failures met ahead";
    ASSERT_EQ(boxes.Records().size(), 2u) << visit;
    EXPECT_EQ(boxes.Records()[0].text, expected[0]) << visit;
    EXPECT_EQ(boxes.Records()[1].text, expected[1]) << visit;
    Click(skin::Control::Choice1);
    ReadTheNode();
    ASSERT_EQ(boxes.Records().size(), 2u) << "once: not again on the way back";
    boxes.Clear();
  }
}

}  // namespace
}  // namespace tw::app
