// The player's settings file: where it lives, what it reads back, how a damaged file is
// refused, how values out of range are clamped, and that a change is written to a new file
// renamed into place in a private folder, never through a link or into a folder that is not
// the user's own.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/app_test_support.h"
#include "app/core/settings.h"

namespace tw::app {
namespace {

// A damaged text and what makes it damaged; each row is a fault the reader must refuse whole.
struct DamagedCase {
  const char* name;
  std::string bytes;
};

class DamagedText : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedText, IsRefusedWhole) {
  const Settings::Parsed parsed = Settings::Parse(GetParam().bytes);
  EXPECT_FALSE(parsed.ok);
  EXPECT_FALSE(parsed.problem.isEmpty());
  EXPECT_TRUE(parsed.values.empty()) << "nothing of a damaged file is used";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DamagedText,
    ::testing::Values(DamagedCase{"line_without_equals", "speech=1\nspeech\n"},
                      DamagedCase{"empty_key", "=1\n"},
                      DamagedCase{"key_with_space_inside", "speech rate=3\n"},
                      DamagedCase{"upper_case_key", "Speech=1\n"},
                      DamagedCase{"nul_byte", std::string("speech=1\n\0\n", 11)},
                      DamagedCase{"not_utf8", "speech-voice=\xB3\xF3\n"},
                      DamagedCase{"binary_noise", "\x89PNG\r\n\x1a\n"},
                      DamagedCase{"lone_cr_starts_a_bad_line", "speech=1\r7#t\n"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SettingsText, ReadsCommentsBlanksSpacesCrlfAndLoneCr) {
  const Settings::Parsed parsed = Settings::Parse(
      "# comment\r\n\r\n  speech = 1 \r\nspeech-voice=Polish+female1\rfuture-key=x\n");
  ASSERT_TRUE(parsed.ok) << parsed.problem.toStdString();
  EXPECT_EQ(parsed.values.at("speech"), "1");
  EXPECT_EQ(parsed.values.at("speech-voice"), "Polish+female1");
  EXPECT_EQ(parsed.values.at("future-key"), "x") << "a newer program's setting is kept";
}

TEST(SettingsText, FormatReadsBackToTheSameValues) {
  const std::map<QString, QString> values = {
      {"speech", "1"}, {"speech-voice", "Głos\nz łamaniem"}, {"speech-rate", "-3"}};
  const QByteArray text = Settings::Format(values);
  const Settings::Parsed parsed =
      Settings::Parse(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
  ASSERT_TRUE(parsed.ok) << parsed.problem.toStdString();
  EXPECT_EQ(parsed.values.at("speech-voice"), "Głos z łamaniem") << "a value stays one line";
  EXPECT_EQ(parsed.values.at("speech-rate"), "-3");
}

class SettingsFile : public ::testing::Test {
 protected:
  QString Path() const { return folder.filePath("talewright/settings.conf"); }
  void Write(const QByteArray& bytes) {
    QDir().mkpath(folder.filePath("talewright"));
    test::WriteFile(Path(), bytes);
  }

  QTemporaryDir folder;
};

TEST_F(SettingsFile, DefaultPathFollowsXdgConfigHome) {
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
  EXPECT_EQ(Settings::DefaultPath(), folder.path() + "/talewright/settings.conf");
  qputenv("XDG_CONFIG_HOME", saved);
}

TEST_F(SettingsFile, MissingFileGivesDefaultsSilently) {
  Settings settings(Path());
  EXPECT_TRUE(settings.Load().isEmpty());
  EXPECT_EQ(settings.Number(kSpeechOn), 0);
  EXPECT_EQ(settings.Number(kSpeechRate), 0);
  EXPECT_TRUE(settings.Text(kSpeechVoice).isEmpty());
}

TEST_F(SettingsFile, ValuesOutOfRangeAreClampedAndNonNumbersFallBack) {
  Write("speech=7\nspeech-rate=-99999999999999999999\n");
  Settings settings(Path());
  ASSERT_TRUE(settings.Load().isEmpty());
  EXPECT_EQ(settings.Number(kSpeechOn), 1);
  EXPECT_EQ(settings.Number(kSpeechRate), 0) << "a number too long for 64 bits is no number";
  Write("speech-rate=-40\n");
  ASSERT_TRUE(settings.Load().isEmpty());
  EXPECT_EQ(settings.Number(kSpeechRate), -10);
  Write("speech-rate=fast\n");
  ASSERT_TRUE(settings.Load().isEmpty());
  EXPECT_EQ(settings.Number(kSpeechRate), 0);
}

TEST_F(SettingsFile, DamagedFileGivesDefaultsAndOneNoticeNamingIt) {
  Write("speech=1\nthis is not a setting\n");
  Settings settings(Path());
  const QString notice = settings.Load();
  EXPECT_TRUE(notice.contains(Path())) << notice.toStdString();
  EXPECT_TRUE(notice.contains("line 2")) << notice.toStdString();
  EXPECT_EQ(settings.Number(kSpeechOn), 0) << "nothing of a damaged file is used";
  // A change writes a sound file in its place.
  ASSERT_TRUE(settings.Set(kSpeechRate, 2));
  Settings again(Path());
  EXPECT_TRUE(again.Load().isEmpty());
  EXPECT_EQ(again.Number(kSpeechRate), 2);
}

TEST_F(SettingsFile, OversizedFileAndFifoAreRefusedWithoutReading) {
  Write(QByteArray(Settings::kMaxFileBytes + 1, '#'));
  Settings big(Path());
  EXPECT_TRUE(big.Load().contains("larger")) << "a huge file is refused";
  QFile::remove(Path());
  ASSERT_EQ(mkfifo(QFile::encodeName(Path()).constData(), 0600), 0);
  Settings fifo(Path());
  // Nobody writes to the FIFO: a reader that opened it would wait for ever.
  EXPECT_TRUE(fifo.Load().contains("not a regular file"));
}

TEST_F(SettingsFile, SetWritesAPrivateFolderAndKeepsOtherKeys) {
  Write("future-key=kept\n");
  QFile::remove(Path());
  QDir(folder.filePath("talewright")).removeRecursively();
  Settings settings(Path());
  settings.Load();
  ASSERT_TRUE(settings.Set(kSpeechOn, 1));
  ASSERT_TRUE(settings.Set(kSpeechVoice, "Polish+female1"));
  ASSERT_TRUE(settings.Set(kSpeechRate, 50));
  struct stat info {};
  ASSERT_EQ(stat(QFile::encodeName(folder.filePath("talewright")).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  Settings again(Path());
  ASSERT_TRUE(again.Load().isEmpty());
  EXPECT_EQ(again.Number(kSpeechOn), 1);
  EXPECT_EQ(again.Number(kSpeechRate), 10) << "stored clamped";
  EXPECT_EQ(again.Text(kSpeechVoice), "Polish+female1");
  // Only the settings file itself: the new file was renamed into place.
  EXPECT_EQ(QDir(folder.filePath("talewright")).entryList(QDir::Files),
            QStringList{"settings.conf"});

  // A file kept by a newer program keeps the keys this one does not know.
  Write("future-key=kept\n");
  Settings newer(Path());
  ASSERT_TRUE(newer.Load().isEmpty());
  ASSERT_TRUE(newer.Set(kSpeechOn, 1));
  QFile file(Path());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("future-key=kept"));
}

TEST_F(SettingsFile, WriteFailureSaysWhyOnceAndTheValueHoldsForTheRun) {
  QStringList told;
  // sysfs lets nobody make a folder, root neither.
  Settings settings(QStringLiteral("/sys/talewright-test/settings.conf"));
  settings.OnWriteFailed = [&told](const QString& message) { told.append(message); };
  EXPECT_FALSE(settings.Set(kZoom, 150));
  EXPECT_FALSE(settings.Set(kZoom, 200));
  EXPECT_EQ(settings.Number(kZoom), 200);
  ASSERT_EQ(told.size(), 1) << "a run of the same failure is told once";
  EXPECT_EQ(told[0],
            QStringLiteral("Nie można zapisać pliku \"/sys/talewright-test/settings.conf\": "
                           "brak uprawnień do zapisu."));

  // A file where the folder should be: another reason, told again.
  Write("a file, no folder");
  Settings under_a_file(Path() + QStringLiteral("/talewright/settings.conf"));
  under_a_file.OnWriteFailed = settings.OnWriteFailed;
  EXPECT_FALSE(under_a_file.Set(kZoom, 150));
  ASSERT_EQ(told.size(), 2);
  EXPECT_TRUE(told[1].endsWith(QStringLiteral("/settings.conf\": nie ma takiego folderu.")))
      << told[1].toStdString();
}

TEST_F(SettingsFile, LinkAtTheFileIsNeitherReadNorWrittenThrough) {
  const QString victim = folder.filePath("victim.txt");
  test::WriteFile(victim, "speech=1\n");
  QDir().mkpath(folder.filePath("talewright"));
  ASSERT_TRUE(QFile::link(victim, Path()));
  Settings settings(Path());
  const QString notice = settings.Load();
  EXPECT_TRUE(notice.contains("it is a link")) << notice.toStdString();
  EXPECT_EQ(settings.Number(kSpeechOn), 0) << "the link's target is not read";
  // A change replaces the link by a file of its own, as a save replaces one.
  ASSERT_TRUE(settings.Set(kSpeechRate, 3));
  QFile target(victim);
  ASSERT_TRUE(target.open(QIODevice::ReadOnly));
  EXPECT_EQ(target.readAll(), "speech=1\n");
  EXPECT_FALSE(QFileInfo(Path()).isSymLink());
  Settings again(Path());
  ASSERT_TRUE(again.Load().isEmpty());
  EXPECT_EQ(again.Number(kSpeechRate), 3);
}

// A folder of the settings that someone else could have put there or can change: the file in
// it is not read, and nothing is written into it.
class UnsafeSettingsFolder : public SettingsFile {
 protected:
  // Expects the settings folder's file (holding "speech=1") to be ignored for `reason` and
  // left as it is by a change.
  void ExpectRefused(const QString& reason, const QString& file_in_folder) {
    Settings settings(Path());
    const QString notice = settings.Load();
    EXPECT_TRUE(notice.contains(reason)) << notice.toStdString();
    EXPECT_EQ(settings.Number(kSpeechOn), 0);
    EXPECT_FALSE(settings.Set(kSpeechRate, 3));
    QFile file(file_in_folder);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "speech=1\n");
    EXPECT_EQ(QDir(QFileInfo(file_in_folder).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"settings.conf"})
        << "no file written beside it";
  }
};

TEST_F(UnsafeSettingsFolder, LinkedFolderIsRefused) {
  QDir().mkpath(folder.filePath("elsewhere"));
  test::WriteFile(folder.filePath("elsewhere/settings.conf"), "speech=1\n");
  ASSERT_TRUE(QFile::link(folder.filePath("elsewhere"), folder.filePath("talewright")));
  ExpectRefused("its folder is a link", folder.filePath("elsewhere/settings.conf"));
}

TEST_F(UnsafeSettingsFolder, FolderOpenToOthersIsRefused) {
  Write("speech=1\n");
  ASSERT_EQ(chmod(QFile::encodeName(folder.filePath("talewright")).constData(), 0777), 0);
  ExpectRefused("others may write", Path());
}

TEST_F(UnsafeSettingsFolder, WorldWritableFolderOfAnotherUserIsRefused) {
  if (getuid() != 0)
    GTEST_SKIP() << "giving a folder to another user needs root";
  constexpr uid_t kNobody = 65534;
  Write("speech=1\n");
  const QByteArray mine = QFile::encodeName(folder.filePath("talewright"));
  ASSERT_EQ(chown(mine.constData(), kNobody, kNobody), 0);
  ASSERT_EQ(chmod(mine.constData(), 0777), 0);
  ExpectRefused("another user", Path());
}

}  // namespace
}  // namespace tw::app
