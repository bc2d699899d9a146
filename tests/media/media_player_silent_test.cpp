// Without any sound output the game plays on: players still open and check their files, fail
// with the same texts, and never report a silent play as ended (so looping music cannot spin).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <cstdlib>
#include <string>

#include "base/error.h"
#include "media/media_player.h"

namespace tw::media {
namespace {

// Checks that the media player keeps working when SDL's audio cannot start. Suite setup names an
// audio driver that does not exist and builds the one QCoreApplication, and Pump runs its event
// loop so that queued notices get delivered. The tests check that audio and MIDI report
// unavailable with a reason, that Open still throws the expected texts and leaves the player
// closed, and that a silent play never reports success while Stop delivers one Aborted notice.
const std::string kData = std::string(TW_TEST_DATA_DIR) + "/media/";

class SilentPlayerTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // SDL reads this variable when its audio starts, so it is set here, before any test touches
    // audio.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    // Static, because QCoreApplication needs argc and argv to stay valid for as long as it lives.
    static int argc = 1;
    static char name[] = "media_player_silent_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
  }

  // Always runs for the full `ms`, handling events in slices of up to 10 ms.
  static void Pump(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(5);
    }
  }
};

TEST_F(SilentPlayerTest, SoundIsOffWithAReason) {
  EXPECT_FALSE(AudioAvailable());
  EXPECT_FALSE(MidiAvailable());
  EXPECT_FALSE(AudioUnavailableReason().empty());
}

TEST_F(SilentPlayerTest, FilesAreStillCheckedWithTheSameTexts) {
  MediaPlayer player;
  struct Row {
    const char* file;
    std::string message;
  };
  for (const Row& row : {Row{"absent.wav", "Couldn't open " + kData + "absent.wav"},
                         Row{"broken.wav", "Unrecognized audio format"},
                         Row{"hall.jpg.mid", "Couldn't open " + kData + "hall.jpg.mid"}}) {
    player.SetFileName(kData + row.file);
    try {
      player.Open();
      ADD_FAILURE() << row.file << " opened";
    } catch (const Error& error) {
      EXPECT_EQ(error.what(), row.message);
    }
    EXPECT_FALSE(player.IsOpen());
  }
}

TEST_F(SilentPlayerTest, SilentMusicNeverEndsAndStopAborts) {
  MediaPlayer midi;
  std::vector<NotifyResult> results;
  // Replays on success as looping music would, so a silent play reported as ended would loop
  // endlessly.
  midi.OnNotify = [&](MediaPlayer& player) {
    results.push_back(player.NotifyValue());
    if (player.NotifyValue() == NotifyResult::Successful)
      player.Play();
  };
  for (const char* file : {"tune.mid", "beep.wav"}) {
    midi.SetFileName(kData + file);
    midi.Open();
    EXPECT_TRUE(midi.IsOpen()) << file;
  }
  midi.Play();
  midi.SetNotify(true);
  Pump(300);
  // Notify is on, yet 300 ms of silent play brings no notice.
  EXPECT_TRUE(results.empty());
  midi.Stop();
  Pump(100);
  EXPECT_EQ(results, std::vector{NotifyResult::Aborted});
}

}  // namespace
}  // namespace tw::media
