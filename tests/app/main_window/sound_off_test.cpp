// Without a sound device the game plays on: sound files are still opened and checked, and the
// banner says once that nothing will be heard.
#include <QLabel>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/app_test_support.h"
#include "app/main_window/main_window.h"
#include "media/media_player.h"

namespace tw::app {
namespace {

// The audio system starts once per process, so this program asks for a driver that does not
// exist before anything touches it.
const bool kNoAudioDriver = [] {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  return true;
}();

const std::string kWav = std::string(TW_TEST_DATA_DIR) + "/media/beep.wav";

class SoundOffTest : public ::testing::Test {
 protected:
  void SetUp() override { window = std::make_unique<MainWindow>(test::DefaultSkin()); }
  test::ModalScript boxes_answered;
  std::unique_ptr<MainWindow> window;
};

TEST_F(SoundOffTest, FirstSoundTellsOnceInTheBannerThatSoundIsOff) {
  ASSERT_TRUE(kNoAudioDriver);
  ASSERT_FALSE(media::AudioAvailable());

  window->PlaySound(kWav);
  EXPECT_FALSE(window->Label(skin::Control::BannerText)->isHidden());
  EXPECT_EQ(window->Label(skin::Control::BannerText)->text(),
            QString::fromStdString(media::AudioUnavailableReason()));
  EXPECT_FALSE(window->Label(skin::Control::BannerText)->text().isEmpty());

  window->HideBanner();
  window->PlaySound(kWav);
  window->PlayMusic(kWav);
  EXPECT_TRUE(window->Label(skin::Control::BannerText)->isHidden())
      << "told once, not at every sound";
}

TEST_F(SoundOffTest, MissingSoundFileStillFailsWithoutADevice) {
  EXPECT_THROW(window->PlaySound(std::string(TW_TEST_DATA_DIR) + "/media/no-such.wav"), tw::Error);
  EXPECT_TRUE(window->Label(skin::Control::BannerText)->isHidden())
      << "a file that cannot be opened is an error, not silence";
}

}  // namespace
}  // namespace tw::app
