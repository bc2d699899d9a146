/*
 * Tests the platform file helpers against real files in a fresh temporary folder for each test.
 * They cover existence checks, the program's own folder, whole-file reads with a size cap, atomic
 * replacement, default-skin writes that must not pass through symbolic links, the problem codes
 * carried by write failures, and the removal of leftover temporary files. The fixture makes the
 * folder in SetUp and deletes it with all its contents in TearDown, so a test can count the
 * folder's entries to show that a write left nothing stray. The one test that changes process-wide
 * settings (the SIGXFSZ disposition and the file size limit) puts both back before its last
 * checks.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "platform/write_error.h"

namespace tw::platform {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tw-files-XXXXXX";
    // mkdtemp replaces the six X's in place, so the pattern has to be a writable array rather than
    // a string literal; the folder it creates is open only to its owner.
    m_dir = ::mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  // Joins with a plain slash, so a name may itself contain folders, as in "plain.txt/Zazud.ski"
  // further down.
  std::string Path(const std::string& name) const { return m_dir + "/" + name; }
  void Write(const std::string& name, const std::string& text) const {
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the next line of the test looks at it.
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  std::string Read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    // Reads up to end of file; a file that cannot be opened gives an empty string, not an error.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string m_dir;
};

TEST_F(FilesTest, FileExistsOnlyForFiles) {
  Write("file.txt", "x");
  fs::create_directory(Path("folder"));
  // Links to a file and to a folder, so the test can show that FileExists judges a link by its
  // target.
  fs::create_symlink(Path("file.txt"), Path("link_to_file"));
  fs::create_symlink(Path("folder"), Path("link_to_folder"));
  struct Case {
    const char* name;
    std::string path;
    bool exists;
  };
  // Only regular files count, reached directly or through a link; a folder stays false with or
  // without a trailing slash, and the empty path is simply false.
  const Case cases[] = {
      {"plain_file", Path("file.txt"), true},
      {"empty_path", "", false},
      {"directory", Path("folder"), false},
      {"directory_with_slash", Path("folder") + "/", false},
      {"missing", Path("none.txt"), false},
      {"link_to_file", Path("link_to_file"), true},
      {"link_to_directory", Path("link_to_folder"), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileExists(c.path), c.exists) << c.name;
}

TEST_F(FilesTest, ExecutableDirectoryHoldsThisProgram) {
  // The folder comes back absolute and ending in a slash, so a file name can be appended to it
  // directly.
  std::string directory = ExecutableDirectory();
  ASSERT_FALSE(directory.empty());
  EXPECT_EQ(directory.back(), '/');
  EXPECT_EQ(directory.front(), '/');
  // /proc/self/exe is the running test binary; its last path part, joined to the returned folder,
  // has to name an existing file.
  EXPECT_TRUE(FileExists(directory + fs::read_symlink("/proc/self/exe").filename().string()));
}

TEST_F(FilesTest, ReadWholeFileReadsEveryByte) {
  // The length 6 is passed explicitly, because the embedded NUL would otherwise end the string
  // after "a".
  std::string bytes("a\0b\r\n\xFF", 6);
  Write("data.bin", bytes);
  // The second argument is the size limit; here it equals the file's size, which is accepted.
  std::vector<std::uint8_t> read = ReadWholeFile(Path("data.bin"), 6);
  EXPECT_EQ(std::string(read.begin(), read.end()), bytes);
  Write("empty.bin", "");
  // An empty file read with a limit of zero gives an empty vector, not an error.
  EXPECT_TRUE(ReadWholeFile(Path("empty.bin"), 0).empty());
  EXPECT_THROW(ReadWholeFile(Path("missing.bin"), 6), tw::Error);
}

// Whatever a game names in place of a file: nothing that is no regular file is read (a FIFO
// would block the player for ever, /dev/zero fill its memory), and nothing over the limit.
TEST_F(FilesTest, HostileFilesAreRefusedWithAMessageNamingThem) {
  // A named pipe; this test can only finish if the read refuses it without waiting for a writer.
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  fs::create_symlink(Path("pipe"), Path("link_to_pipe"));
  Write("big.bin", "x");
  // The product is computed as unsigned long long, since 3 GiB does not fit in int; the message
  // reports this size as 3072 MiB, while the eleven-byte case is reported in bytes.
  fs::resize_file(Path("big.bin"), 3 * 1024 * 1024 * 1024ull);  // sparse: costs no disk
  Write("eleven.bin", "0123456789A");
  struct Case {
    const char* name;
    std::string path;
    std::string message;
  };
  // Each refusal names the path in quotes. Links are followed, so a link to a pipe is refused just
  // as the pipe is. A folder is refused as not a regular file, and a missing file ends with the
  // system's own reason text.
  const Case cases[] = {
      {"fifo", Path("pipe"), "Cannot open file \"" + Path("pipe") + "\". It is not a regular file"},
      {"link_to_fifo", Path("link_to_pipe"),
       "Cannot open file \"" + Path("link_to_pipe") + "\". It is not a regular file"},
      {"endless_device", "/dev/zero", "Cannot open file \"/dev/zero\". It is not a regular file"},
      {"directory", m_dir, "Cannot open file \"" + m_dir + "\". It is not a regular file"},
      {"sparse_giant", Path("big.bin"),
       "File \"" + Path("big.bin") + "\" is too large (3072 MiB; at most 10 bytes)"},
      {"one_byte_over", Path("eleven.bin"),
       "File \"" + Path("eleven.bin") + "\" is too large (11 bytes; at most 10 bytes)"},
      {"missing", Path("none"),
       "Cannot open file \"" + Path("none") + "\". No such file or directory"},
  };
  // A case that returns without throwing is recorded as a failure of its own, so an accepted file
  // cannot pass unnoticed.
  for (const Case& c : cases) {
    try {
      ReadWholeFile(c.path, 10);
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const tw::Error& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.name;
    }
  }
  // The limit itself is allowed.
  EXPECT_EQ(ReadWholeFile(Path("eleven.bin"), 11).size(), 11u);
}

TEST_F(FilesTest, KeepStartGivesTheFirstBytesOfALargerFile) {
  Write("text.txt", "0123456789");
  // With KeepStart an oversized file is not an error: the first four bytes come back and problem
  // stays None. Problems are reported in a field here rather than thrown.
  const RegularFileRead read = TryReadRegularFile(Path("text.txt"), 4, Oversize::KeepStart);
  EXPECT_EQ(read.problem, ReadProblem::None);
  EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), "0123");
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  EXPECT_EQ(TryReadRegularFile(Path("pipe"), 4, Oversize::KeepStart).problem,
            ReadProblem::NotRegularFile);
}

TEST_F(FilesTest, WriteReplacesFileAndLeavesNoTemporary) {
  const std::uint8_t first[] = {1, 2, 3};
  const std::uint8_t second[] = {9};
  // After the second write the folder holds exactly one entry, so the file has been replaced and
  // no temporary file used by either write remains.
  WriteFileAtomically(Path("out.ski"), first);
  WriteFileAtomically(Path("out.ski"), second);
  EXPECT_EQ(Read(Path("out.ski")), "\x09");
  EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, PlantedLinkIsReplacedNeverFollowed) {
  Write("victim.txt", "precious");
  // Zazud.ski is a link to another file. Writing the skin must replace the link itself with a
  // regular file and leave the link's target unchanged.
  fs::create_symlink(Path("victim.txt"), Path("Zazud.ski"));
  const std::uint8_t skin[] = {'P', 'K'};
  WriteDefaultSkin(Path("Zazud.ski"), skin);
  EXPECT_EQ(Read(Path("victim.txt")), "precious");
  EXPECT_FALSE(fs::is_symlink(Path("Zazud.ski")));
  EXPECT_EQ(Read(Path("Zazud.ski")), "PK");
}

TEST_F(FilesTest, DanglingLinkIsReplacedNotCreatedThrough) {
  // The link points at a name that does not exist; writing through it would create elsewhere.txt,
  // which the test rules out.
  fs::create_symlink(Path("elsewhere.txt"), Path("Zazud.ski"));
  const std::uint8_t skin[] = {'P', 'K'};
  WriteDefaultSkin(Path("Zazud.ski"), skin);
  EXPECT_FALSE(fs::exists(Path("elsewhere.txt")));
  EXPECT_EQ(Read(Path("Zazud.ski")), "PK");
}

// Real failures, each told by its reason; the report keeps the text that the default skin's
// writing shows, with the path.
TEST_F(FilesTest, WriteFailureNamesThePathAndSaysWhy) {
  const std::uint8_t skin[] = {'P', 'K'};
  struct Case {
    const char* name;
    std::string path;
    WriteProblem problem;
  };
  fs::create_directory(Path("folder"));
  Write("plain.txt", "a file, no folder");
  // Both a missing parent and a file used as a parent give kNoFolder, and so does the empty path.
  // A folder where the file should be gives kOther. A 300-character name is longer than the
  // 255-byte limit common Linux file systems set on a single name, giving kNameTooLong.
  const Case cases[] = {
      {"missing_directory", Path("no/such/dir/Zazud.ski"), WriteProblem::kNoFolder},
      {"directory_under_a_file", Path("plain.txt/Zazud.ski"), WriteProblem::kNoFolder},
      {"name_is_a_directory", Path("folder"), WriteProblem::kOther},
      {"empty_path", "", WriteProblem::kNoFolder},
      {"name_too_long", Path(std::string(300, 'n')), WriteProblem::kNameTooLong},
      // sysfs refuses new files to everyone, root too, whatever the permission bits say.
      {"not_allowed", "/sys/Zazud.ski", WriteProblem::kNotAllowed},
  };
  for (const Case& c : cases) {
    try {
      WriteDefaultSkin(c.path, skin);
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const WriteError& e) {
      // The message is the same whatever the reason; only Problem() tells the cases apart, and
      // SystemError() is printed to help when it does not match.
      EXPECT_EQ(std::string(e.what()), "Can not save data to the \"" + c.path + "\" file")
          << c.name;
      EXPECT_EQ(e.Path(), c.path) << c.name;
      EXPECT_EQ(e.Problem(), c.problem) << c.name << ": error " << e.SystemError();
    }
  }
}

TEST_F(FilesTest, FileOverTheSizeLimitIsTooLargeAndLeavesTheOldOne) {
  Write("Zazud.ski", "old");
  // Past the limit a write fails (and raises SIGXFSZ, which a program that reports the
  // failure ignores).
  const auto previous_signal = std::signal(SIGXFSZ, SIG_IGN);
  // RLIMIT_FSIZE caps the size of any file this process writes. With a cap of 4 bytes the 64-byte
  // write fails with EFBIG, which is expected to be reported as kTooLarge. The old limit is saved
  // so it can be put back.
  rlimit previous_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous_limit), 0);
  rlimit small = previous_limit;
  small.rlim_cur = 4;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::vector<std::uint8_t> skin(64, 'x');
  try {
    WriteDefaultSkin(Path("Zazud.ski"), skin);
    ADD_FAILURE() << "no failure";
  } catch (const WriteError& e) {
    EXPECT_EQ(e.Problem(), WriteProblem::kTooLarge) << "error " << e.SystemError();
  }
  ::setrlimit(RLIMIT_FSIZE, &previous_limit);
  std::signal(SIGXFSZ, previous_signal);
  // The old contents survive, so the failed write neither replaced nor truncated the existing
  // file.
  EXPECT_EQ(Read(Path("Zazud.ski")), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1)
      << "no temporary file left behind";
}

// A process id that no process can have: one above the system's largest.
int UnusedProcessId() {
  int largest = 0;
  // If pid_max cannot be read, largest stays 0 and the function returns 1.
  std::ifstream("/proc/sys/kernel/pid_max") >> largest;
  return largest + 1;
}

TEST_F(FilesTest, StaleTemporaryFilesOfKilledWritersGoAndNothingElse) {
  // Temporary names take the form .<name>.tmp<process id>-<serial>; dead is an id no process can
  // hold, and alive is this test's own id.
  const std::string dead = std::to_string(UnusedProcessId());
  const std::string alive = std::to_string(::getpid());
  struct Case {
    const char* name;
    std::string file;
    bool removed;
  };
  // A file is removed only when it has a leading dot, something before ".tmp", a decimal process
  // id, a dash and a serial, and no lock held on it. Its writer must also be gone, or, as in the
  // hours_old case, the file's last write must be two hours back.
  const Case cases[] = {
      {"writer_gone", ".gra.save.tmp" + dead + "-17", true},
      {"other_file_of_the_folder", ".gra.autosave.tmp" + dead + "-3", true},
      {"writer_running", ".gra.save.tmp" + alive + "-5", false},
      {"writer_running_but_hours_old", ".gra.save.tmp" + alive + "-6", true},
      {"writer_gone_but_holds_its_lock", ".gra.save.tmp" + dead + "-7", false},
      {"not_hidden", "gra.save.tmp" + dead + "-1", false},
      {"no_serial", ".gra.save.tmp" + dead, false},
      {"no_process_id", ".gra.save.tmp-1", false},
      {"letters_for_the_process_id", ".gra.save.tmpabc-1", false},
      {"nothing_before_the_mark", ".tmp" + dead + "-1", false},
      {"another_programs_file", ".notatki.txt", false},
  };
  for (const Case& c : cases)
    Write(c.file, "x");
  const auto hours_ago = fs::file_time_type::clock::now() - std::chrono::hours(2);
  // Moves one live writer's file two hours into the past; its twin with serial 5 keeps the current
  // time and must survive.
  fs::last_write_time(Path(".gra.save.tmp" + alive + "-6"), hours_ago);
  // A writer that holds its lock is writing, whatever its process id says here (it may run
  // in another container).
  const int locked = ::open(Path(".gra.save.tmp" + dead + "-7").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(locked, LOCK_EX), 0);
  // A folder under such a name is no file of ours.
  fs::create_directory(Path(".folder.tmp" + dead + "-2"));

  // The clean-up works on an open directory descriptor rather than a path; the descriptor is
  // closed right after the call.
  const int directory = ::open(m_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  RemoveStaleTemporaryFiles(directory);
  ::close(directory);
  ::close(locked);
  for (const Case& c : cases)
    EXPECT_EQ(fs::exists(Path(c.file)), !c.removed) << c.name;
  // A folder whose name fits the pattern is still left alone.
  EXPECT_TRUE(fs::is_directory(Path(".folder.tmp" + dead + "-2")));
}

}  // namespace
}  // namespace tw::platform
