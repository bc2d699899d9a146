/*
 * Tests UserDataDirectory and WriteUserDataFile. The folder is a program subfolder under
 * XDG_DATA_HOME, or under ~/.local/share when that variable is unset or relative. A write creates
 * any missing folders on the way with mode 0700 and replaces the file whole. A WriteError naming
 * the intended path refuses the write when a folder is a link, open to others, owned by someone
 * else or cannot be made. SetUp points XDG_DATA_HOME into a fresh folder and saves HOME, which
 * TearDown restores because one test changes it.
 */
#include "platform/user_data.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/error.h"
#include "platform/write_error.h"

namespace tw::platform {
namespace {

namespace fs = std::filesystem;

class UserDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tw-data-XXXXXX";
    m_dir = ::mkdtemp(pattern);
    ::setenv("XDG_DATA_HOME", (m_dir + "/data").c_str(), 1);
    m_program = m_dir + "/data/talewright";
    // When HOME is unset, m_home stays empty and TearDown sets HOME to the empty string rather
    // than unsetting it.
    if (const char* home = std::getenv("HOME"))
      m_home = home;
  }
  void TearDown() override {
    ::setenv("HOME", m_home.c_str(), 1);
    fs::remove_all(m_dir);
  }

  std::string Write(const std::string& text) {
    // Every write targets saves/gra.save, so Refusal can check one fixed path; the return value is
    // where the file went.
    return WriteUserDataFile("saves", "gra.save",
                             {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  }
  // Why writing failed; kOther with a test failure when it did not.
  WriteProblem Refusal() {
    // Compares the reported path with m_program, which tests moving the base folder update before
    // each call.
    try {
      Write("x");
      ADD_FAILURE() << "written";
    } catch (const WriteError& refused) {
      EXPECT_EQ(refused.Path(), m_program + "/saves/gra.save");
      return refused.Problem();
    }
    return WriteProblem::kOther;
  }
  static std::string Read(const std::string& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
  }

  std::string m_dir;
  std::string m_program;
  std::string m_home;
};

mode_t Mode(const std::string& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode & 07777;
}

TEST_F(UserDataTest, FolderFollowsTheBaseDirectoryRules) {
  // Uses the absolute XDG_DATA_HOME set in SetUp.
  EXPECT_EQ(UserDataDirectory(), m_dir + "/data/talewright/");
  // A relative XDG_DATA_HOME, or none, means ~/.local/share.
  ::setenv("HOME", m_dir.c_str(), 1);
  ::setenv("XDG_DATA_HOME", "data", 1);
  EXPECT_EQ(UserDataDirectory(), m_dir + "/.local/share/talewright/");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(UserDataDirectory(), m_dir + "/.local/share/talewright/");
}

TEST_F(UserDataTest, WritesIntoPrivateFoldersMadeOnTheWay) {
  const std::string path = Write("pierwszy");
  EXPECT_EQ(path, m_program + "/saves/gra.save");
  EXPECT_EQ(Read(path), "pierwszy");
  // All three folders were created by the write, so each gets 0700, including the base folder
  // itself.
  for (const std::string& folder : {m_dir + "/data", m_program, m_program + "/saves"})
    EXPECT_EQ(Mode(folder), 0700u) << folder;
  // Written again, the file is replaced whole and nothing else is left in the folder.
  Write("drugi");
  EXPECT_EQ(Read(path), "drugi");
  EXPECT_EQ(std::distance(fs::directory_iterator(m_program + "/saves"), {}), 1);
}

TEST_F(UserDataTest, ExistingBaseKeepsItsMode) {
  fs::create_directory(m_dir + "/data");
  ::chmod((m_dir + "/data").c_str(), 0755);
  // The base folder existed before, so the write leaves its 0755 mode unchanged; only folders it
  // creates are set to 0700.
  Write("x");
  EXPECT_EQ(Mode(m_dir + "/data"), 0755u);
}

TEST_F(UserDataTest, PlantedLinkIsNeverWrittenThrough) {
  fs::create_directories(m_dir + "/data");
  fs::create_directory(m_dir + "/elsewhere");
  // The program folder is a link to another folder; the write is refused and the link's target
  // stays empty.
  fs::create_directory_symlink(m_dir + "/elsewhere", m_program);
  EXPECT_EQ(Refusal(), WriteProblem::kFolderNotOurs);
  EXPECT_TRUE(fs::is_empty(m_dir + "/elsewhere"));
}

TEST_F(UserDataTest, FolderOpenToOthersIsRefused) {
  fs::create_directories(m_program + "/saves");
  ::chmod((m_program + "/saves").c_str(), 0777);
  EXPECT_EQ(Refusal(), WriteProblem::kFolderNotOurs);
  EXPECT_FALSE(fs::exists(m_program + "/saves/gra.save"));
}

TEST_F(UserDataTest, FolderOfAnotherUserIsRefused) {
  if (::getuid() != 0)
    GTEST_SKIP() << "giving a folder away needs root";
  fs::create_directories(m_program);
  ASSERT_EQ(::chown(m_program.c_str(), 12345, 12345), 0);
  EXPECT_EQ(Refusal(), WriteProblem::kFolderNotOurs);
}

TEST_F(UserDataTest, FolderThatCannotBeMadeSaysWhy) {
  // A regular file where the base folder should be.
  std::ofstream(m_dir + "/plain.txt") << "a file";
  ::setenv("XDG_DATA_HOME", (m_dir + "/plain.txt/data").c_str(), 1);
  m_program = m_dir + "/plain.txt/data/talewright";
  EXPECT_EQ(Refusal(), WriteProblem::kNoFolder);
  // sysfs lets nobody make a folder, root neither: the reason is the making's, not that the
  // folder is then missing.
  ::setenv("XDG_DATA_HOME", "/sys", 1);
  m_program = "/sys/talewright";
  EXPECT_EQ(Refusal(), WriteProblem::kNotAllowed);
  ::setenv("XDG_DATA_HOME", "/sys/kernel/new-data", 1);
  m_program = "/sys/kernel/new-data/talewright";
  EXPECT_EQ(Refusal(), WriteProblem::kNotAllowed);
}

TEST_F(UserDataTest, NamesWithASlashAreRefused) {
  const std::uint8_t byte = 'x';
  // A slash in either the folder or the file name is refused, which also covers the ".." form.
  EXPECT_THROW(WriteUserDataFile("saves/inne", "gra.save", {&byte, 1}), tw::Error);
  EXPECT_THROW(WriteUserDataFile("saves", "../gra.save", {&byte, 1}), tw::Error);
}

}  // namespace
}  // namespace tw::platform
