/*
 * Tests how UserTempDirectory picks its folder. It uses XDG_RUNTIME_DIR when that names a real
 * folder. Otherwise it uses a per-user folder under TMPDIR named with the user id, which it
 * creates or restricts to mode 0700, and it refuses that folder when it is a link, a file or owned
 * by another user. SetUp clears XDG_RUNTIME_DIR and points TMPDIR at a fresh folder, so each test
 * starts from the fallback and sets only what it needs.
 */
#include "platform/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/error.h"

namespace tw::platform {
namespace {

namespace fs = std::filesystem;

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tw-temp-XXXXXX";
    m_dir = ::mkdtemp(pattern);
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", m_dir.c_str(), 1);
    // The per-user fallback folder the code is expected to use.
    m_private = m_dir + "/talewright-" + std::to_string(::getuid());
  }
  void TearDown() override { fs::remove_all(m_dir); }

  std::string m_dir;
  std::string m_private;
};

mode_t Mode(const std::string& path) {
  // lstat does not follow links, so a link reports its own mode. If the call fails, info stays
  // zeroed and the result is 0.
  struct stat info {};
  ::lstat(path.c_str(), &info);
  // The mask keeps the permission bits plus setuid, setgid and sticky, and drops the file type.
  return info.st_mode & 07777;
}

TEST_F(TempDirTest, UsesOwnRuntimeDirectory) {
  fs::create_directory(m_dir + "/run");
  ::setenv("XDG_RUNTIME_DIR", (m_dir + "/run").c_str(), 1);
  EXPECT_EQ(UserTempDirectory(), m_dir + "/run/");
}

TEST_F(TempDirTest, RuntimeDirectoryThatIsALinkIsPassedOver) {
  fs::create_directory(m_dir + "/real");
  // A runtime folder reached through a link is passed over in favour of the private fallback, not
  // refused.
  fs::create_directory_symlink(m_dir + "/real", m_dir + "/run");
  ::setenv("XDG_RUNTIME_DIR", (m_dir + "/run").c_str(), 1);
  EXPECT_EQ(UserTempDirectory(), m_private + "/");
}

TEST_F(TempDirTest, CreatesPrivateDirectory) {
  EXPECT_EQ(UserTempDirectory(), m_private + "/");
  EXPECT_EQ(Mode(m_private), 0700u);
  // Asked again, the same directory serves.
  EXPECT_EQ(UserTempDirectory(), m_private + "/");
}

TEST_F(TempDirTest, OpenDirectoryIsClosedToOthers) {
  fs::create_directory(m_private);
  ::chmod(m_private.c_str(), 0777);
  EXPECT_EQ(UserTempDirectory(), m_private + "/");
  EXPECT_EQ(Mode(m_private), 0700u);
}

TEST_F(TempDirTest, PlantedLinkIsRefused) {
  fs::create_directory(m_dir + "/elsewhere");
  fs::create_directory_symlink(m_dir + "/elsewhere", m_private);
  EXPECT_THROW(UserTempDirectory(), tw::Error);
}

TEST_F(TempDirTest, PlantedFileIsRefused) {
  {
    std::FILE* f = std::fopen(m_private.c_str(), "w");
    std::fclose(f);
  }
  EXPECT_THROW(UserTempDirectory(), tw::Error);
}

TEST_F(TempDirTest, DirectoryOfAnotherUserIsRefused) {
  if (::getuid() != 0)
    GTEST_SKIP() << "giving a directory away needs root";
  fs::create_directory(m_private);
  // chown needs root, hence the skip above; the new owner only has to differ from this user.
  ASSERT_EQ(::chown(m_private.c_str(), 12345, 12345), 0);
  EXPECT_THROW(UserTempDirectory(), tw::Error);
}

}  // namespace
}  // namespace tw::platform
