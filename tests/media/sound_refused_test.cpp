// Music that passes the light header check but that the decoder then refuses is refused after
// the open, on the worker that decodes it: the player closes, a play that waited for it is
// notified as Failure, and OnLoaded gets the library's text (which the open itself used to
// throw). A wave file, which is also converted on the worker, is still read at the open, so a
// broken one fails there as before.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "media/media_player.h"

namespace tw::media {
namespace {

void StartApplication() {
  static int argc = 1;
  static char name[] = "sound_refused_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
}

std::string TempFile(const std::string& extension, const std::string& content) {
  const std::string path =
      testing::TempDir() + "sound_refused_" + std::to_string(getpid()) + extension;
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

TEST(SoundRefused, ClosesThePlayerAndReportsTheLibrarysText) {
  StartApplication();
  if (!AudioAvailable())
    GTEST_SKIP() << AudioUnavailableReason();

  MediaPlayer player;
  std::vector<NotifyResult> notices;
  std::vector<std::string> loads;
  player.OnNotify = [&](MediaPlayer& p) { notices.push_back(p.NotifyValue()); };
  player.OnLoaded = [&](MediaPlayer&, const std::string& error) { loads.push_back(error); };
  // Any non-empty file passes the check for this kind of music; no decoder takes this one.
  const std::string path =
      testing::TempDir() + "sound_refused_" + std::to_string(getpid()) + ".ogg";
  std::ofstream(path) << "this is no music stream of any kind\n";
  player.SetFileName(path);
  player.Open();
  player.Play();
  QDeadlineTimer deadline(10000);
  while ((loads.empty() || notices.empty()) && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_FALSE(loads[0].empty());
  EXPECT_EQ(notices, std::vector{NotifyResult::Failure});
  EXPECT_FALSE(player.IsOpen());
  EXPECT_THROW(player.Stop(), std::exception);  // "No MCI device open", as after a failed open
  std::remove(path.c_str());
}

TEST(SoundRefused, BrokenWaveFileStillFailsAtTheOpen) {
  StartApplication();
  if (!AudioAvailable())
    GTEST_SKIP() << AudioUnavailableReason();
  MediaPlayer player;
  std::vector<std::string> loads;
  player.OnLoaded = [&](MediaPlayer&, const std::string& error) { loads.push_back(error); };
  // The RIFF WAVE header passes the light check; the chunks after it are no wave format.
  const std::string path = TempFile(".wav", std::string("RIFF\x24\0\0\0WAVEjunkjunkjunk", 24));
  player.SetFileName(path);
  EXPECT_THROW(player.Open(), std::exception);
  EXPECT_FALSE(player.IsOpen());
  EXPECT_FALSE(player.IsLoading());
  QCoreApplication::processEvents();
  EXPECT_TRUE(loads.empty());
  std::remove(path.c_str());
}

}  // namespace
}  // namespace tw::media
