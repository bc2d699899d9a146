// The real main window with a metafile decoder that crashes and then hangs (the test build of
// the helper, told so by markers inside the metafiles): each time the player shows the
// metafile error box, keeps the earlier picture, stays up, and the next metafile decodes.
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>

#include <chrono>

#include "app/app_test_support.h"
#include "app/main_window/main_window.h"
#include "app/program/application.h"
#include "app/widgets/image_button.h"
#include "app/widgets/still_image.h"
#include "media/metafile_sandbox.h"

namespace tw::app {
namespace {

using namespace std::chrono_literals;
using test::ModalScript;

// hall.wmf with a comment record holding `marker` before its end record.
QByteArray HallWithComment(const QByteArray& marker) {
  QFile file(QStringLiteral(TW_TEST_DATA_DIR "/media/hall.wmf"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray wmf = file.readAll();
  QByteArray text = marker;
  if (text.size() % 2 != 0)
    text.append('\0');
  const int words = 3 + 2 + static_cast<int>(text.size()) / 2;
  QByteArray record;
  for (const int value :
       {words & 0xFFFF, words >> 16, 0x0626, 15, static_cast<int>(marker.size())}) {
    record.append(static_cast<char>(value & 0xFF));
    record.append(static_cast<char>(value >> 8));
  }
  record.append(text);
  wmf.insert(wmf.size() - 6, record);
  // The header's largest record (placeable header, then 12 bytes into the metafile header).
  wmf[22 + 12] = static_cast<char>(words);
  return wmf;
}

const char kGame[] =
    "[Projekt]\r\nNazwa=Rysunki\r\nXywa=Tester\r\n"
    "[Start]\r\nTyp=K\r\nOC=1\r\nO_0=Obraz.\r\nRys=hall.wmf\r\nge=1\r\ngjmp=Zepsuty\r\n"
    "de=0\r\nle=0\r\nre=0\r\n"
    "[Zepsuty]\r\nTyp=K\r\nOC=1\r\nO_0=Zepsuty.\r\nRys=crash.wmf\r\nge=1\r\ngjmp=Wisi\r\n"
    "[Wisi]\r\nTyp=K\r\nOC=1\r\nO_0=Wisi.\r\nRys=hang.wmf\r\nge=1\r\ngjmp=Tekst\r\n"
    "[Tekst]\r\nTyp=E\r\nOC=1\r\nO_0=Tekst.\r\nRys=text.wmf\r\n";

TEST(MetafileFaultTest, CrashingAndHangingDecodersLeaveThePlayerRunning) {
  media::ConfigureMetafileSandbox(TW_METAFILE_TEST_HELPER_PATH, 1500ms);
  ModalScript boxes;
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString game_path = folder.filePath("rysunki.mud");
  test::WriteGame(kGame, game_path);
  QFile::copy(QStringLiteral(TW_TEST_DATA_DIR "/media/hall.wmf"), folder.filePath("hall.wmf"));
  QFile::copy(QStringLiteral(TW_TEST_DATA_DIR "/media/text.wmf"), folder.filePath("text.wmf"));
  test::WriteFile(folder.filePath("crash.wmf"), HallWithComment("tw-test-fault:crash"));
  test::WriteFile(folder.filePath("hang.wmf"), HallWithComment("tw-test-fault:hang"));

  Startup startup({game_path.toStdString()}, test::DefaultSkin());
  MainWindow* main_window = startup.GameWindow();
  startup.ShowFirstWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main_window));
  ASSERT_TRUE(boxes.Records().empty()) << boxes.Records().front().text.toStdString();
  EXPECT_EQ(main_window->StillPicture()->Picture().size(), QSize(40, 20));

  for (const char* node : {"Zepsuty.", "Wisi."}) {
    // The next node's metafile has been decoded ahead, and failed, before the click: the box
    // comes with the node.
    ASSERT_TRUE(test::WaitFor([&] { return main_window->NextNodesReady(); })) << node;
    const std::size_t before = boxes.Records().size();
    QTest::mouseClick(main_window->Button(skin::Control::Up), Qt::LeftButton, {},
                      main_window->Button(skin::Control::Up)->rect().center());
    ASSERT_EQ(boxes.Records().size(), before + 1) << node;
    const test::ModalRecord& box = boxes.Records().back();
    EXPECT_EQ(box.text, QStringLiteral("Metafile is not valid.")) << node;
    EXPECT_EQ(box.icon, QMessageBox::Critical) << node;
    EXPECT_EQ(main_window->NodeText()->toPlainText(), QString::fromLatin1(node));
    EXPECT_EQ(main_window->StillPicture()->Picture().size(), QSize(40, 20))
        << "the earlier picture stays";
    EXPECT_TRUE(main_window->isVisible());
  }

  // The node's page stays as it was, so its direction leads on: the next metafile decodes.
  ASSERT_TRUE(test::WaitFor([&] { return main_window->NextNodesReady(); }));
  QTest::mouseClick(main_window->Button(skin::Control::Up), Qt::LeftButton, {},
                    main_window->Button(skin::Control::Up)->rect().center());
  EXPECT_EQ(boxes.Records().size(), 2u);
  EXPECT_EQ(main_window->NodeText()->toPlainText(), QStringLiteral("Tekst."));
  EXPECT_EQ(main_window->StillPicture()->Picture().size(), QSize(100, 30));
}

}  // namespace
}  // namespace tw::app
