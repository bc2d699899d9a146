// Music is decoded on a worker thread, and the program holds that back until its first window
// has been painted. Whatever happens to the player meanwhile (a stop, a new file, a close, its
// end), the music must start only when the last command says so, loop as before and stay
// silent after a stop. On SDL's disk audio driver, so that silence can be told from sound.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "disk_audio.h"
#include "media/media_player.h"

namespace tw::media {
namespace {

const std::string kData = std::string(TW_TEST_DATA_DIR) + "/media/";
const std::string kTune = kData + "tune.mid";  // about one second of loud music

class MusicLoadTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { s_output = test::UseDiskAudio("music_load_test"); }
  static void TearDownTestSuite() { std::remove(s_output.c_str()); }

  void SetUp() override {
    if (!MidiAvailable())
      GTEST_SKIP() << AudioUnavailableReason();
    player = std::make_unique<MediaPlayer>();
    // The music player's notice handler: only a successful end plays again.
    player->OnNotify = [this](MediaPlayer& p) {
      notices.push_back(p.NotifyValue());
      if (p.NotifyValue() == NotifyResult::Successful)
        p.Play();
    };
    player->OnLoaded = [this](MediaPlayer&, const std::string& error) { loads.push_back(error); };
  }
  void TearDown() override { ReleaseSoundLoads(); }

  // As the stage starts the music: open, play, and the one-shot notice request.
  void StartMusic(const std::string& path) {
    player->SetFileName(path);
    player->Open();
    player->Play();
    player->SetNotify(true);
  }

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
  // The loudest 16-bit sample written to the output since the file size `from`.
  static int LoudestSince(long long from) {
    return test::LoudestSample(s_output, from, OutputSize());
  }
  int Count(NotifyResult result) const {
    return static_cast<int>(std::count(notices.begin(), notices.end(), result));
  }

  static std::string s_output;
  std::unique_ptr<MediaPlayer> player;
  std::vector<NotifyResult> notices;
  std::vector<std::string> loads;
};

std::string MusicLoadTest::s_output;

TEST_F(MusicLoadTest, HeldMusicStartsWhenReleasedAndLoops) {
  HoldSoundLoads();
  StartMusic(kTune);
  Wait(300);
  EXPECT_TRUE(player->IsLoading()) << "held loads wait for the release";
  EXPECT_TRUE(loads.empty());
  const long long released_at = OutputSize();
  ReleaseSoundLoads();
  // The synthesiser takes a few seconds over each round of the short tune.
  ASSERT_TRUE(WaitFor([&] { return Count(NotifyResult::Successful) >= 2; }, 20000));
  EXPECT_EQ(loads, std::vector<std::string>{""});
  EXPECT_GT(LoudestSince(released_at), 300);
  player->Stop();
  ASSERT_TRUE(WaitFor([&] { return Count(NotifyResult::Aborted) >= 1; }));
}

// What overtakes a load that is still held back or running on its worker: the old music must
// never be heard, nor notified as played.
struct Overtaking {
  const char* name;
  bool held;  // the load waits for the release (else it already runs on the worker)
  std::function<void(MediaPlayer&)> command;
  std::vector<NotifyResult> expected_notices;
};

void PrintTo(const Overtaking& row, std::ostream* out) {
  *out << row.name;
}

class LoadOvertaken : public MusicLoadTest, public testing::WithParamInterface<Overtaking> {};

TEST_P(LoadOvertaken, OldMusicNeverStarts) {
  const Overtaking& row = GetParam();
  if (row.held)
    HoldSoundLoads();
  StartMusic(kTune);
  row.command(*player);
  const long long from = OutputSize();
  ReleaseSoundLoads();
  Wait(1800);  // longer than the load and the tune: a start would be heard and notified
  EXPECT_LT(LoudestSince(from), 50);
  EXPECT_EQ(notices, row.expected_notices);
  EXPECT_FALSE(player->IsLoading());
}

const Overtaking kOvertakings[] = {
    {"stop_while_held", true, [](MediaPlayer& p) { p.Stop(); }, {NotifyResult::Aborted}},
    {"stop_while_loading", false, [](MediaPlayer& p) { p.Stop(); }, {NotifyResult::Aborted}},
    {"close_while_held", true, [](MediaPlayer& p) { p.Close(); }, {NotifyResult::Aborted}},
    {"close_while_loading", false, [](MediaPlayer& p) { p.Close(); }, {NotifyResult::Aborted}},
    // A new game whose music is the same tune, opened but not yet played.
    {"new_file_while_held",
     true,
     [](MediaPlayer& p) {
       p.SetFileName(kTune);
       p.Open();
     },
     {NotifyResult::Aborted}},
    {"new_file_while_loading",
     false,
     [](MediaPlayer& p) {
       p.SetFileName(kTune);
       p.Open();
     },
     {NotifyResult::Aborted}},
};

INSTANTIATE_TEST_SUITE_P(Rows, LoadOvertaken, testing::ValuesIn(kOvertakings),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MusicLoadTest, StopThenPlayWhileLoadingStartsFromTheBeginningOnce) {
  HoldSoundLoads();
  StartMusic(kTune);
  player->Stop();
  player->Play();
  player->SetNotify(true);
  ReleaseSoundLoads();
  ASSERT_TRUE(WaitFor([&] { return Count(NotifyResult::Successful) >= 1; }, 20000));
  EXPECT_EQ(notices.front(), NotifyResult::Aborted);  // the first play, stopped before it began
  EXPECT_EQ(loads.size(), 1u);
  player->Stop();
}

TEST_F(MusicLoadTest, NewFileWhileLoadingPlaysOnlyTheNewOne) {
  StartMusic(kTune);
  const long long from = OutputSize();
  StartMusic(kTune);  // the next game's music, while the first load still runs
  ASSERT_TRUE(WaitFor([&] { return Count(NotifyResult::Successful) >= 1; }, 20000));
  EXPECT_GT(LoudestSince(from), 300);
  EXPECT_EQ(notices.front(), NotifyResult::Aborted);  // the first play, overtaken
  EXPECT_EQ(loads, std::vector<std::string>{""}) << "only the load of the open file reports";
  player->Stop();
}

TEST_F(MusicLoadTest, PlayerDestroyedWhileLoadingLeavesNothingBehind) {
  StartMusic(kTune);
  player.reset();  // its load still runs on the worker
  const long long from = OutputSize();
  Wait(1500);
  EXPECT_LT(LoudestSince(from), 50);
  EXPECT_TRUE(loads.empty());
}

}  // namespace
}  // namespace tw::media
