// The loudness the player sets reaches the mixer: on SDL's disk audio driver a sound and a
// tune played at a lower level come out quieter, and muted they come out silent, for sounds
// and music alike, and for sounds played on any channel after the level was set.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "disk_audio.h"
#include "media/media_player.h"
#include "media/mixer_volume.h"

namespace tw::media {
namespace {

const std::string kData = std::string(TW_TEST_DATA_DIR) + "/media/";

class LoudnessTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_output = test::UseDiskAudio("loudness_test");
    ASSERT_TRUE(AudioAvailable()) << AudioUnavailableReason();
  }
  static void TearDownTestSuite() { std::remove(s_output.c_str()); }
  void TearDown() override { SetLoudness({}); }

  static void Wait(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(5);
    }
  }

  static long long OutputSize() { return test::DiskAudioSize(s_output); }

  // The loudest 16-bit sample written from file size `from` on.
  static int LoudestSince(long long from) {
    return test::LoudestSample(s_output, from, OutputSize());
  }

  // Plays `file` from its start for `ms` milliseconds (and lets the mix drain); returns the
  // loudest sample written meanwhile.
  static int Play(const std::string& file, int ms) {
    MediaPlayer player;
    player.SetFileName(kData + file);
    const long long before = OutputSize();
    player.Open();
    player.Play();
    Wait(ms);
    player.Stop();
    Wait(300);
    return LoudestSince(before);
  }

  static std::string s_output;
};

std::string LoudnessTest::s_output;

struct LevelRow {
  const char* name;
  Loudness loudness;
  double sound_share;  // of the full level's loudest sample
  double music_share;
};

const LevelRow kLevels[] = {
    {"half_sounds_full_music", {100, 50, false}, 0.5, 1.0},
    {"music_at_three_tenths", {30, 100, false}, 1.0, 0.3},
    {"both_off_by_level", {0, 0, false}, 0.0, 0.0},
    {"muted_keeps_levels_but_silences", {100, 100, true}, 0.0, 0.0},
};

TEST_F(LoudnessTest, LevelsReachTheMixer) {
  const int full_sound = Play("beep.wav", 500);
  ASSERT_GT(full_sound, 5000);
  const bool music = MidiAvailable();
  const int full_music = music ? Play("tune.mid", 700) : 0;
  if (music) {
    ASSERT_GT(full_music, 300);
  }
  for (const LevelRow& row : kLevels) {
    SCOPED_TRACE(row.name);
    SetLoudness(row.loudness);
    EXPECT_EQ(CurrentLoudness(), row.loudness);
    // A sound's level within a few per cent (the mixer has 128 steps); silence is silence.
    const int sound = Play("beep.wav", 500);
    if (row.sound_share == 0.0) {
      EXPECT_LT(sound, 50);
    } else {
      EXPECT_NEAR(sound, full_sound * row.sound_share, full_sound * 0.05);
    }
    if (music) {
      const int tune = Play("tune.mid", 700);
      if (row.music_share == 0.0) {
        EXPECT_LT(tune, 50);
      } else {
        EXPECT_NEAR(tune, full_music * row.music_share, full_music * 0.15);
      }
    }
  }
  SetLoudness({});
  EXPECT_NEAR(Play("beep.wav", 500), full_sound, full_sound * 0.05) << "back to full";
}

TEST_F(LoudnessTest, LevelsAreClampedAndMusicShareScalesTheMusicOnly) {
  SetLoudness({150, -5, false});
  EXPECT_EQ(CurrentLoudness(), (Loudness{100, 0, false}));
  SetLoudness({});
  if (!MidiAvailable()) {
    GTEST_SKIP() << AudioUnavailableReason();
  }
  const int full = Play("tune.mid", 700);
  SetMusicShare(0.5);
  const int shared = Play("tune.mid", 700);
  const int sound = Play("beep.wav", 500);
  SetMusicShare(1.0);
  EXPECT_NEAR(shared, full * 0.5, full * 0.15);
  EXPECT_GT(sound, 5000) << "sounds keep their level";
}

}  // namespace
}  // namespace tw::media
