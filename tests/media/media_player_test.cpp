// The media player on SDL's disk audio driver: what it plays lands in a file, so the tests can
// tell sound from silence. Notices must arrive on the UI thread with the right results.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/error.h"
#include "disk_audio.h"
#include "media/media_limits.h"
#include "media/media_player.h"

namespace tw::media {
namespace {

const std::string kData = std::string(TW_TEST_DATA_DIR) + "/media/";

class MediaPlayerTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_output = test::UseDiskAudio("media_player_test");
    ASSERT_TRUE(AudioAvailable()) << AudioUnavailableReason();
  }
  static void TearDownTestSuite() { std::remove(s_output.c_str()); }

  // Runs the event loop until `done` or `ms` milliseconds have passed; returns `done()`.
  static bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(5);
    }
    return done();
  }

  static void Wait(int ms) {
    WaitFor([] { return false; }, ms);
  }

  static long long OutputSize() { return test::DiskAudioSize(s_output); }

  // The loudest 16-bit sample written to the output between two file sizes.
  static int Loudest(long long from, long long to) {
    return test::LoudestSample(s_output, from, to);
  }

  static std::string s_output;
};

std::string MediaPlayerTest::s_output;

// Records every notice a player receives.
struct NoticeLog {
  std::vector<NotifyResult> results;
  void Attach(MediaPlayer& player) {
    player.OnNotify = [this](MediaPlayer& p) { results.push_back(p.NotifyValue()); };
  }
  int Count(NotifyResult result) const {
    return static_cast<int>(std::count(results.begin(), results.end(), result));
  }
};

TEST_F(MediaPlayerTest, NodeSoundIsHeardAndEndsSuccessfully) {
  MediaPlayer player;
  NoticeLog log;
  log.Attach(player);
  player.SetFileName(kData + "beep.wav");
  const long long before = OutputSize();
  player.Open();
  player.Play();
  ASSERT_TRUE(WaitFor([&] { return !log.results.empty(); }));
  EXPECT_EQ(log.results, std::vector{NotifyResult::Successful});
  Wait(200);  // the disk driver writes what was mixed
  EXPECT_GT(Loudest(before, OutputSize()), 5000);
  EXPECT_TRUE(player.IsOpen());  // the device stays open after its sound ends
}

TEST_F(MediaPlayerTest, MusicLoopsOnSuccessAndStopSilencesIt) {
  if (!MidiAvailable())
    GTEST_SKIP() << AudioUnavailableReason();
  MediaPlayer midi;
  NoticeLog log;
  // The music player's notice handler: only a successful end plays again.
  midi.OnNotify = [&](MediaPlayer& player) {
    log.results.push_back(player.NotifyValue());
    if (player.NotifyValue() == NotifyResult::Successful)
      player.Play();
  };
  midi.SetFileName(kData + "tune.mid");
  const long long start = OutputSize();
  midi.Open();
  midi.Play();
  midi.SetNotify(true);
  ASSERT_TRUE(WaitFor([&] { return log.Count(NotifyResult::Successful) >= 1; }));
  EXPECT_GT(Loudest(start, OutputSize()), 300);
  // After its end the tune starts again from the beginning and is heard again.
  const long long restart = OutputSize();
  ASSERT_TRUE(WaitFor([&] { return log.Count(NotifyResult::Successful) >= 2; }));
  EXPECT_GT(Loudest(restart, OutputSize()), 300);

  midi.Stop();
  ASSERT_TRUE(WaitFor([&] { return log.Count(NotifyResult::Aborted) >= 1; }));
  Wait(400);  // what was mixed before the stop drains
  const long long silent_from = OutputSize();
  const int successes = log.Count(NotifyResult::Successful);
  Wait(1500);  // longer than the tune: a restart would be heard and notified
  EXPECT_EQ(log.Count(NotifyResult::Successful), successes);
  EXPECT_LT(Loudest(silent_from, OutputSize()), 50);
}

// A sound prepared on another thread (as the reading ahead prepares it) opens as Open opens
// the file: heard the same, and failing with the same words.
TEST_F(MediaPlayerTest, PreparedSoundOpensAsTheFileWould) {
  const auto prepared_on_a_worker = [](const std::string& path) {
    std::shared_ptr<const PreparedSound> sound;
    std::thread([&] { sound = PrepareSound(path); }).join();
    return sound;
  };
  MediaPlayer player;
  NoticeLog log;
  log.Attach(player);
  player.SetFileName(kData + "beep.wav");
  const std::shared_ptr<const PreparedSound> beep = prepared_on_a_worker(kData + "beep.wav");
  EXPECT_GT(PreparedSoundBytes(*beep), 1000u) << "converted ahead";
  const long long before = OutputSize();
  player.OpenPrepared(beep);
  player.Play();
  ASSERT_TRUE(WaitFor([&] { return !log.results.empty(); }));
  EXPECT_EQ(log.results, std::vector{NotifyResult::Successful});
  Wait(200);
  EXPECT_GT(Loudest(before, OutputSize()), 5000);

  for (const char* name : {"absent.wav", "broken.wav", "hall.jpg"}) {
    const std::string path = kData + name;
    std::string opened = "(no error)";
    std::string prepared = "(no error)";
    player.SetFileName(path);
    try {
      player.Open();
    } catch (const Error& error) {
      opened = error.what();
    }
    try {
      player.OpenPrepared(prepared_on_a_worker(path));
    } catch (const Error& error) {
      prepared = error.what();
    }
    EXPECT_NE(prepared, "(no error)") << name;
    EXPECT_EQ(prepared, opened) << name;
    EXPECT_FALSE(player.IsOpen()) << name;
  }
  // Music is read ahead, and decoded in the background once opened.
  player.SetFileName(kData + "tune.mid");
  player.OpenPrepared(prepared_on_a_worker(kData + "tune.mid"));
  EXPECT_TRUE(player.IsOpen());
  EXPECT_TRUE(player.IsLoading());
}

TEST_F(MediaPlayerTest, ANodeWithoutSoundLetsTheEarlierSoundPlayOn) {
  MediaPlayer player;
  MediaPlayer midi;
  NoticeLog log;
  log.Attach(player);
  player.SetFileName(kData + "beep.wav");
  player.Open();
  player.Play();
  // Other activity on the other player, as when the next node is shown, does not stop it.
  midi.SetFileName(kData + "tune.mid");
  midi.Open();
  midi.Play();
  midi.Stop();
  ASSERT_TRUE(WaitFor([&] { return !log.results.empty(); }));
  EXPECT_EQ(log.results, std::vector{NotifyResult::Successful});
}

TEST_F(MediaPlayerTest, NoticeResults) {
  MediaPlayer player;
  NoticeLog log;
  log.Attach(player);
  player.SetFileName(kData + "beep.wav");
  player.Open();
  player.Play();
  player.Play();  // the first play's notice is superseded; the second ends successfully
  ASSERT_TRUE(WaitFor([&] { return log.results.size() >= 2; }));
  EXPECT_EQ(log.results, (std::vector{NotifyResult::Superseded, NotifyResult::Successful}));

  // One-shot flag with Notify false: that play asks for nothing.
  log.results.clear();
  player.SetNotify(false);
  player.Play();
  Wait(800);
  EXPECT_TRUE(log.results.empty());

  // Stop aborts the pending play; reopening aborts too.
  player.Play();
  player.Stop();
  player.Play();
  player.Open();
  ASSERT_TRUE(WaitFor([&] { return log.results.size() >= 2; }));
  Wait(600);
  EXPECT_EQ(log.results, (std::vector{NotifyResult::Aborted, NotifyResult::Aborted}));
}

TEST_F(MediaPlayerTest, AnEndStillOnItsWayWhenStoppedRestartsNothing) {
  MediaPlayer midi;
  NoticeLog log;
  int plays = 0;
  midi.OnNotify = [&](MediaPlayer& player) {
    log.results.push_back(player.NotifyValue());
    if (player.NotifyValue() == NotifyResult::Successful) {
      ++plays;
      player.Play();
    }
  };
  midi.SetFileName(kData + "beep.wav");
  midi.Open();
  midi.Play();
  midi.SetNotify(true);
  QThread::msleep(1200);  // the sound ends while the UI thread is busy elsewhere
  midi.Stop();
  Wait(600);
  EXPECT_EQ(plays, 0);
  EXPECT_EQ(log.results, std::vector{NotifyResult::Aborted});
}

TEST_F(MediaPlayerTest, Failures) {
  MediaPlayer player;
  const auto error_of = [](const std::function<void()>& action) -> std::string {
    try {
      action();
    } catch (const Error& error) {
      return error.what();
    }
    return "(no error)";
  };
  EXPECT_EQ(error_of([&] { player.Play(); }), "No MCI device open");
  EXPECT_EQ(error_of([&] { player.Stop(); }), "No MCI device open");
  player.SetFileName(kData + "absent.wav");
  EXPECT_EQ(error_of([&] { player.Open(); }), "Couldn't open " + kData + "absent.wav");
  EXPECT_FALSE(player.IsOpen());
  player.SetFileName(kData + "broken.wav");
  EXPECT_EQ(error_of([&] { player.Open(); }), "Unrecognized audio format");
  player.SetFileName(kData + "hall.jpg");  // no sound, whatever the extension says
  EXPECT_NE(error_of([&] { player.Open(); }), "(no error)");
  EXPECT_FALSE(player.IsOpen());

  // A FIFO named as a sound or as music is refused at once, never waited on; so is a file
  // too large to read.
  char pattern[] = "/tmp/tw-player-XXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  for (const char* name : {"pipe.wav", "pipe.mid", "pipe.ogg"}) {
    const std::string fifo = dir + "/" + name;
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    player.SetFileName(fifo);
    EXPECT_EQ(error_of([&] { player.Open(); }),
              "Cannot open file \"" + fifo + "\". It is not a regular file");
    EXPECT_FALSE(player.IsOpen());
  }
  const std::string giant = dir + "/giant.mid";
  std::filesystem::copy_file(kData + "tune.mid", giant);
  std::filesystem::resize_file(giant, kMaxMediaFileBytes + 1);  // sparse
  player.SetFileName(giant);
  EXPECT_EQ(error_of([&] { player.Open(); }),
            "File \"" + giant + "\" is too large (257 MiB; at most 256 MiB)");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tw::media
