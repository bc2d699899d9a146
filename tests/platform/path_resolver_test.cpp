#include "platform/path_resolver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.h"

namespace tw::platform {
namespace {

namespace fs = std::filesystem;

// A game folder with names in mixed case, one of them with Polish letters stored as UTF-8 and
// one stored as raw Windows-1250 bytes.
class PathResolverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_before = CurrentDirectory();
    char pattern[] = "/tmp/tw-resolve-XXXXXX";
    m_dir = ::mkdtemp(pattern);
    fs::create_directories(m_dir + "/Media/Sounds");
    Touch("Media/Hall.JPG");
    Touch("Media/Sounds/Bell.wav");
    Touch("\xC5\x82\xC4\x85ka.jpg");  // "łąka.jpg" in UTF-8
    Touch(
        "\xB3\xB9"
        "ka.bmp");                    // "łąka.bmp" in Windows-1250
    Touch("\xC5\x81\xC4\x84KA.gif");  // "ŁĄKA.gif" in UTF-8
    Touch("exact.jpg");
    ChangeDirectory(m_dir);
  }
  void TearDown() override {
    ChangeDirectory(m_before);
    fs::remove_all(m_dir);
  }
  void Touch(const std::string& name) { std::ofstream(m_dir + "/" + name) << "x"; }

  std::string m_before;
  std::string m_dir;
};

TEST_F(PathResolverTest, EachWrittenNameFindsItsFile) {
  struct Case {
    const char* name;
    std::string written;
    std::string resolved;
  };
  const Case cases[] = {
      {"exact_name", "exact.jpg", "exact.jpg"},
      {"empty_name", "", ""},
      {"backslash_separators", "Media\\Hall.JPG", "Media/Hall.JPG"},
      {"other_case_file", "media\\hall.jpg", "Media/Hall.JPG"},
      {"other_case_every_level", "MEDIA\\sounds\\BELL.WAV", "Media/Sounds/Bell.wav"},
      {"mixed_separators", "media/Sounds\\bell.wav", "Media/Sounds/Bell.wav"},
      {"win1250_name_utf8_file", "\xB3\xB9ka.jpg", "\xC5\x82\xC4\x85ka.jpg"},
      {"win1250_upper_case_utf8_file", "\xA3\xA5KA.JPG", "\xC5\x82\xC4\x85ka.jpg"},
      {"win1250_name_win1250_file", "\xA3\xA5KA.BMP", "\xB3\xB9ka.bmp"},
      {"win1250_lower_case_utf8_upper_file", "\xB3\xB9ka.gif", "\xC5\x81\xC4\x84KA.gif"},
      {"absolute_path", m_dir + "/MEDIA/hall.jpg", m_dir + "/Media/Hall.JPG"},
      {"missing_file_as_written", "media\\missing.jpg", "media/missing.jpg"},
      {"file_used_as_directory", "exact.jpg\\x", "exact.jpg/x"},
      {"directory_is_no_file", "media\\", "media/"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResolvePath(c.written), c.resolved) << c.name;
}

}  // namespace
}  // namespace tw::platform
