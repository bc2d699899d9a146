/*
 * Tests ResolvePath, which maps a name written in Windows style onto this case-sensitive file
 * system, and NameInFolder, which shortens a path for display. The fixture builds a folder whose
 * names differ from the written ones in letter case, separators and encoding of Polish letters.
 * Each case gives the written form and the exact path expected back, whether or not a file matched
 * it.
 */
#include "platform/path_resolver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tw::platform {
namespace {

namespace fs = std::filesystem;

// A game folder with names in mixed case, one of them with Polish letters stored as UTF-8 and
// one stored as raw Windows-1250 bytes. The process's current directory is elsewhere.
class PathResolverTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
    // The folder ends in a slash, so expected paths are built by plain concatenation.
    m_folder = m_dir + "/";
  }
  void TearDown() override { fs::remove_all(m_dir); }
  // Writes one byte; the Media/Sounds folders are created first because the stream does not make
  // folders.
  void Touch(const std::string& name) { std::ofstream(m_dir + "/" + name) << "x"; }

  std::string m_dir;
  std::string m_folder;  // the game's folder as the engine holds it
};

TEST_F(PathResolverTest, EachWrittenNameFindsItsFile) {
  struct Case {
    const char* name;
    std::string written;
    std::string resolved;
  };
  // A relative name comes back inside the folder, found or not.
  const std::string in = m_folder;
  // Matching ignores case at every level, including Polish letters in either encoding. When
  // nothing matches, the name comes back with slashes and its own case, as for missing.jpg and
  // exact.jpg\x. A name ending in a separator is not matched ("media/" keeps its lower case). A
  // leading backslash makes the name absolute, and ".." is kept while the next level is still
  // matched. The empty name gives an empty result, not the folder.
  const Case cases[] = {
      {"exact_name", "exact.jpg", in + "exact.jpg"},
      {"empty_name", "", ""},
      {"backslash_separators", "Media\\Hall.JPG", in + "Media/Hall.JPG"},
      {"other_case_file", "media\\hall.jpg", in + "Media/Hall.JPG"},
      {"other_case_every_level", "MEDIA\\sounds\\BELL.WAV", in + "Media/Sounds/Bell.wav"},
      {"mixed_separators", "media/Sounds\\bell.wav", in + "Media/Sounds/Bell.wav"},
      {"win1250_name_utf8_file", "\xB3\xB9ka.jpg", in + "\xC5\x82\xC4\x85ka.jpg"},
      {"win1250_upper_case_utf8_file", "\xA3\xA5KA.JPG", in + "\xC5\x82\xC4\x85ka.jpg"},
      {"win1250_name_win1250_file", "\xA3\xA5KA.BMP", in + "\xB3\xB9ka.bmp"},
      {"win1250_lower_case_utf8_upper_file", "\xB3\xB9ka.gif", in + "\xC5\x81\xC4\x84KA.gif"},
      {"absolute_path_ignores_the_folder", m_dir + "/MEDIA/hall.jpg", m_dir + "/Media/Hall.JPG"},
      {"backslash_root_is_absolute", "\\dev\\NULL", "/dev/null"},
      {"missing_file_as_written", "media\\missing.jpg", in + "media/missing.jpg"},
      {"file_used_as_directory", "exact.jpg\\x", in + "exact.jpg/x"},
      {"directory_is_no_file", "media\\", in + "media/"},
      {"up_and_back_down", "..\\" + fs::path(m_dir).filename().string() + "\\EXACT.JPG",
       in + "../" + fs::path(m_dir).filename().string() + "/exact.jpg"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResolvePath(c.written, m_folder), c.resolved) << c.name;
}

TEST(NameInFolder, TheFolderIsLeftOutOnlyWhenThePathLiesInIt) {
  struct Case {
    const char* name;
    std::string path;
    std::string folder;
    std::string shown;
  };
  // The folder is removed only from a path that lies below it; the folder itself is shown whole,
  // and an empty folder leaves the path unchanged.
  const Case cases[] = {
      {"inside", "/games/tower/media/hall.jpg", "/games/tower/", "media/hall.jpg"},
      {"outside", "/usr/bin/tune.mid", "/games/tower/", "/usr/bin/tune.mid"},
      {"the_folder_itself", "/games/tower/", "/games/tower/", "/games/tower/"},
      {"no_folder", "hall.jpg", "", "hall.jpg"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NameInFolder(c.path, c.folder), c.shown) << c.name;
}

}  // namespace
}  // namespace tw::platform
