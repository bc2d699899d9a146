// The player's own speech: the keys that switch it and set its rate and voice (kept in the
// settings), a banner said at once in the middle of a long reading, which is handed over
// sentence by sentence, what a short play-through says in order through the recording seam,
// that speech stops at the next node and turns the music down, the banner without a speech
// engine, and one smoke test with the real speech-dispatcher engine.
#include <signal.h>

#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include "app/app_test_support.h"
#include "app/core/settings.h"
#include "app/main_window/main_window.h"
#include "app/main_window/player_aids.h"
#include "app/recording_speech.h"
#include "app/speech/narrator.h"
#include "app/widgets/image_button.h"
#include "engine/game.h"
#include "media/music_volume.h"

namespace tw::app {
namespace {

using test::RecordedSpeech;

QString SettingsPath(const QTemporaryDir& folder) {
  return folder.filePath("talewright/settings.conf");
}

TEST(NarratorKeys, SwitchRateAndVoiceAreSaidAndKept) {
  RecordedSpeech speech;
  QTemporaryDir folder;
  Settings settings(SettingsPath(folder));
  Narrator narrator(settings);
  narrator.NodeStarted();
  narrator.SayMessage("Nic");
  EXPECT_EQ(speech.made, 0) << "no speech service is started while speech is off";

  EXPECT_TRUE(narrator.Toggle().isEmpty());
  EXPECT_TRUE(narrator.IsOn());
  EXPECT_EQ(speech.log, QStringList({"stop", "say: Mowa włączona"}));

  speech.log.clear();
  for (int i = 0; i < 12; ++i) {
    narrator.Faster();
  }
  EXPECT_DOUBLE_EQ(speech.last->Rate(), 1.0) << "the rate stops at its fastest";
  EXPECT_EQ(speech.log.back(), "say: Tempo mowy +10");
  EXPECT_TRUE(narrator.NextVoice().isEmpty());
  EXPECT_EQ(speech.last->VoiceName(), "Polish+female1");
  EXPECT_EQ(speech.log.back(), "say: Głos Polish+female1");

  // Kept between runs: a new narrator over the file starts with them.
  Settings reread(SettingsPath(folder));
  ASSERT_TRUE(reread.Load().isEmpty());
  EXPECT_EQ(reread.Number(kSpeechOn), 1);
  EXPECT_EQ(reread.Number(kSpeechRate), 10);
  EXPECT_EQ(reread.Text(kSpeechVoice), "Polish+female1");
  Narrator next_run(reread);
  next_run.SayMessage("Witaj");
  EXPECT_EQ(speech.made, 2);
  EXPECT_DOUBLE_EQ(speech.last->Rate(), 1.0);
  EXPECT_EQ(speech.last->VoiceName(), "Polish+female1");

  // Off: said once more, then silence; the rate key then answers in the banner.
  speech.log.clear();
  EXPECT_TRUE(next_run.Toggle().isEmpty());
  EXPECT_EQ(speech.log, QStringList({"stop", "say: Mowa wyłączona"}));
  next_run.SayMessage("Cisza");
  EXPECT_EQ(speech.log.size(), 2);
  EXPECT_EQ(next_run.Slower(), "Tempo mowy +9");
  EXPECT_EQ(next_run.NextVoice(), "Głos Polish") << "the voices come round again";
}

TEST(NarratorKeys, WithoutEngineEveryKeyGivesTheReasonAndNothingChanges) {
  RecordedSpeech speech(QStringLiteral("Brak mowy: nie ma syntezatora."));
  QTemporaryDir folder;
  Settings settings(SettingsPath(folder));
  Narrator narrator(settings);
  EXPECT_EQ(narrator.Toggle(), "Brak mowy: nie ma syntezatora.");
  EXPECT_EQ(narrator.Faster(), "Brak mowy: nie ma syntezatora.");
  EXPECT_EQ(narrator.NextVoice(), "Brak mowy: nie ma syntezatora.");
  EXPECT_FALSE(narrator.IsOn());
  EXPECT_TRUE(speech.log.isEmpty());
  EXPECT_FALSE(QFile::exists(SettingsPath(folder))) << "no setting changed";
}

// The narrator with speech on over a recording engine, which says a text until told it has
// finished.
class NarratorReading : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.Set(kSpeechOn, 1);
    narrator.OnSpeakingChanged = [this](bool speaking) { speaking_changes.push_back(speaking); };
  }

  RecordedSpeech speech;
  QTemporaryDir folder;
  Settings settings{SettingsPath(folder)};
  Narrator narrator{settings};
  std::vector<bool> speaking_changes;
};

TEST_F(NarratorReading, ABannerDuringALongReadingIsSaidAtOnceAndTheReadingGoesOn) {
  narrator.SayNode(
      "Karczma jest pełna dymu.\nPrzy ogniu siedzi stary młynarz. Patrzy na ciebie!\n"
      "Czy to on? Za oknem pada deszcz... Ktoś puka do drzwi.",
      "Do wyboru 1. Podejdź, 2. Wyjdź.", {}, /*interrupt=*/false);
  EXPECT_EQ(speech.log, QStringList({"say: Karczma jest pełna dymu."}))
      << "the engine is handed the place one sentence at a time";
  speech.last->Finish();
  speech.log.clear();

  // The banner comes while the second sentence is read and five more pieces wait.
  narrator.SayBanner("Drzwi są zamknięte\nna klucz.");
  EXPECT_EQ(speech.log, QStringList({"stop", "say: Drzwi są zamknięte na klucz."}))
      << "said at once: the engine is handed nothing of the place before it";
  speech.log.clear();
  narrator.SayBanner("Muzyka: 60 %");
  EXPECT_EQ(speech.log, QStringList({"stop", "say: Muzyka: 60 %"}));
  speech.log.clear();

  speech.last->FinishAll();
  EXPECT_EQ(speech.log,
            QStringList({"say: Przy ogniu siedzi stary młynarz.", "say: Patrzy na ciebie!",
                         "say: Czy to on?", "say: Za oknem pada deszcz...",
                         "say: Ktoś puka do drzwi.", "say: Do wyboru 1. Podejdź, 2. Wyjdź."}))
      << "the sentence cut off is read again from its start; the banner cut off by the next "
         "banner is not";
  EXPECT_EQ(speaking_changes, std::vector<bool>({true, false}))
      << "one stretch of speech: the music is not turned up between the pieces";

  speech.log.clear();
  narrator.SayBanner("Nie ma zapisanej gry");
  EXPECT_EQ(speech.log, QStringList({"say: Nie ma zapisanej gry"}))
      << "with nothing being said there is nothing to stop";
}

// A text and the pieces the engine is handed for it, one sentence each; each row is named
// after the fault it catches.
struct SentenceCase {
  const char* name;
  const char* text;
  QStringList said;
};

class SentencePieces : public NarratorReading,
                       public ::testing::WithParamInterface<SentenceCase> {};

TEST_P(SentencePieces, AreCutWhereASpaceFollowsTheEnd) {
  narrator.SayMessage(QString::fromUtf8(GetParam().text));
  speech.last->FinishAll();
  QStringList said;
  for (const QString& line : speech.log) {
    said.append(line.mid(QStringLiteral("say: ").size()));
  }
  EXPECT_EQ(said, GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SentencePieces,
    ::testing::Values(
        SentenceCase{"each_end_mark_and_a_line_break_inside",
                     "Idź. Wróć! Czy\r\nwiesz?",
                     {"Idź.", "Wróć!", "Czy wiesz?"}},
        SentenceCase{"numbered_moves_stay_whole",
                     "Do wyboru 1. Idź, 2. Stój.",
                     {"Do wyboru 1. Idź, 2. Stój."}},
        SentenceCase{"ellipsis_closing_quote_and_double_mark",
                     "Cisza… Nagle „Stój!” Uciekł?! Koniec",
                     {"Cisza…", "Nagle „Stój!”", "Uciekł?!", "Koniec"}},
        SentenceCase{"stops_inside_words_and_numbers",
                     "Adres: www.mud.pl, 3.5 km.",
                     {"Adres: www.mud.pl, 3.5 km."}},
        SentenceCase{"marks_without_a_word_are_not_handed_over", "Koniec. ... - !", {"Koniec."}},
        SentenceCase{"nothing_to_say_hands_nothing", " ... ", {}}),
    [](const auto& row) { return std::string(row.param.name); });

// The fixture game played with speech on, by keys, in the real main window.
class SpokenPlayThrough : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    game_path = folder.filePath("proba.mud");
    test::WriteGame(test::ReadFixture("playthrough.ini"), game_path);
    window = std::make_unique<MainWindow>(test::DefaultSkin());
    window->OnQuit = [] {};
    window->UserSettings().Set(kSpeechOn, 1);
  }
  void TearDown() override { window->UserSettings().Set(kSpeechOn, 0); }

  void Key(int key) {
    QTest::keyClick(window.get(), static_cast<Qt::Key>(key));
    QCoreApplication::processEvents();
  }
  // What was said since the last call.
  QStringList Said() {
    QStringList said = speech.log;
    speech.log.clear();
    return said;
  }
  // What was said since the last call, once the engine has said everything it was handed.
  QStringList SaidToTheEnd() {
    if (speech.last != nullptr) {
      speech.last->FinishAll();
    }
    return Said();
  }

  test::ModalScript boxes;
  RecordedSpeech speech;
  QTemporaryDir folder;
  QString game_path;
  std::unique_ptr<MainWindow> window;
};

TEST_F(SpokenPlayThrough, NodeActionsBannerAndScoreInOrderAndStopAtEachNode) {
  ASSERT_TRUE(window->LoadGame(game_path.toStdString()));
  QCoreApplication::processEvents();
  EXPECT_EQ(SaidToTheEnd(),
            QStringList({"stop", "say: Stoisz przed domem.", "say: Zażółć gęślą jaźń.",
                         "say: Do wyboru 1. Wejdź do sieni, 2. Odejdź."}));
  Key(Qt::Key_1);
  EXPECT_EQ(SaidToTheEnd(), QStringList({"stop", "say: Sień.", "say: Możesz iść w górę, w prawo."}))
      << "speech stops when the next node shows";
  Key(Qt::Key_Up);
  EXPECT_EQ(SaidToTheEnd(), QStringList({"stop", "say: Dodano przedmot: Klucz",
                                         "say: Leży tu klucz.", "say: Enter, dalej."}))
      << "the banner that came with the node is said while it shows, before the node";
  Key(Qt::Key_Return);
  EXPECT_EQ(SaidToTheEnd(),
            QStringList({"stop", "say: Zamknięte drzwi.", "say: Możesz iść w górę."}));
  Key(Qt::Key_Up);
  EXPECT_EQ(SaidToTheEnd(), QStringList({"stop", "say: Koniec drogi.", "say: Enter, koniec gry."}));

  boxes.Queue(QMessageBox::Ok);
  boxes.Queue(QMessageBox::No);
  Key(Qt::Key_Return);
  EXPECT_EQ(SaidToTheEnd(), QStringList({"say: Zdobyłeś 12 punktów na 50 możliwych",
                                         "say: Czy chcesz uruchomić \"Próba\" jeszcze raz?"}));

  // A missing item's banner cuts into the reading of the node, which then goes on; F2 says
  // the node again at once.
  ASSERT_TRUE(window->LoadGame(game_path.toStdString()));
  QCoreApplication::processEvents();
  EXPECT_EQ(Said(), QStringList({"stop", "say: Stoisz przed domem."}));
  window->ShowBanner(std::string("Brakuje ci klucza"));
  EXPECT_EQ(Said(), QStringList({"stop", "say: Brakuje ci klucza"}));
  EXPECT_EQ(SaidToTheEnd(), QStringList({"say: Stoisz przed domem.", "say: Zażółć gęślą jaźń.",
                                         "say: Do wyboru 1. Wejdź do sieni, 2. Odejdź."}));
  window->Aids().RepeatNode();
  EXPECT_EQ(SaidToTheEnd(),
            QStringList({"stop", "say: Stoisz przed domem.", "say: Zażółć gęślą jaźń.",
                         "say: Do wyboru 1. Wejdź do sieni, 2. Odejdź."}));

  // Off, then on again: said so, then where the player is.
  window->Aids().ToggleSpeech();
  EXPECT_EQ(Said(), QStringList({"stop", "say: Mowa wyłączona"}));
  Key(Qt::Key_1);
  EXPECT_TRUE(SaidToTheEnd().isEmpty()) << "silent while off";
  window->Aids().ToggleSpeech();
  EXPECT_EQ(SaidToTheEnd(), QStringList({"stop", "say: Mowa włączona", "say: Sień.",
                                         "say: Możesz iść w górę, w prawo."}));
}

TEST_F(SpokenPlayThrough, MusicMakesWayWhileSpeechPlays) {
  ASSERT_TRUE(window->LoadGame(game_path.toStdString()));
  QCoreApplication::processEvents();
  ASSERT_NE(speech.last, nullptr);
  EXPECT_NEAR(media::MusicVolume(), 0.3, 0.01) << "speaking: the music is turned down";
  speech.last->Finish();
  EXPECT_NEAR(media::MusicVolume(), 0.3, 0.01) << "between two sentences it stays down";
  speech.last->FinishAll();
  EXPECT_DOUBLE_EQ(media::MusicVolume(), 1.0) << "silent again: the music is back";
}

TEST_F(SpokenPlayThrough, SpeechKeyWithoutEngineSaysWhyInTheBanner) {
  window->UserSettings().Set(kSpeechOn, 0);
  RecordedSpeech no_engine(QStringLiteral("Brak mowy: nie ma syntezatora."));
  ASSERT_TRUE(window->LoadGame(game_path.toStdString()));
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QCoreApplication::processEvents();
  const QString text_before = window->NodeText()->toPlainText();
  QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
  EXPECT_TRUE(window->Label(skin::Control::BannerText)->isVisible());
  EXPECT_EQ(window->Label(skin::Control::BannerText)->text(), "Brak mowy: nie ma syntezatora.");
  EXPECT_EQ(window->UserSettings().Number(kSpeechOn), 0);
  EXPECT_EQ(window->NodeText()->toPlainText(), text_before);
  EXPECT_TRUE(no_engine.log.isEmpty());
}

// speech-dispatcher of the test's own, on a socket of its own, speaking into ALSA's null
// device: the real engine speaks and finishes without a sound card, and the service ends
// with the test.
class PrivateSpeechDispatcher {
 public:
  // Starts it; returns why it cannot run here, or an empty text. With `log_texts` its log
  // keeps every text and what became of it, for EndedTexts.
  QString Start(bool log_texts = false) {
    const QString program = QStandardPaths::findExecutable("speech-dispatcher");
    if (program.isEmpty()) {
      return "speech-dispatcher is not installed (scripts/install-deps.sh installs it)";
    }
    if (!HasAlsaOutput()) {
      return "speech-dispatcher has no ALSA output plug-in (speech-dispatcher-audio-plugins)";
    }
    const QString config = m_folder.filePath("conf");
    if (!CopyFolder("/etc/speech-dispatcher", config)) {
      return "/etc/speech-dispatcher cannot be read";
    }
    QFile conf(config + "/speechd.conf");
    if (!conf.open(QIODevice::Append)) {
      return "cannot write the private speechd.conf";
    }
    conf.write("AudioOutputMethod \"alsa\"\nAudioALSADevice \"null\"\n");
    if (log_texts) {
      conf.write("LogLevel 5\n");
    }
    conf.close();
    m_socket = m_folder.filePath("speechd.sock");
    m_pid_file = m_folder.filePath("speechd.pid");
    QDir().mkpath(m_folder.filePath("log"));
    const int status =
        QProcess::execute(program, {"-d", "-C", config, "-c", "unix_socket", "-S", m_socket, "-t",
                                    "10", "-L", m_folder.filePath("log"), "-P", m_pid_file});
    if (status != 0 || !test::WaitFor([this] { return QFile::exists(m_socket); }, 10000)) {
      return "speech-dispatcher did not start";
    }
    m_saved_address = qgetenv("SPEECHD_ADDRESS");
    qputenv("SPEECHD_ADDRESS", QFile::encodeName("unix_socket:" + m_socket));
    return {};
  }

  ~PrivateSpeechDispatcher() {
    if (m_socket.isEmpty()) {
      return;
    }
    qputenv("SPEECHD_ADDRESS", m_saved_address);
    QFile pid_file(m_pid_file);
    if (pid_file.open(QIODevice::ReadOnly)) {
      const pid_t pid = pid_file.readAll().trimmed().toInt();
      if (pid > 0 && kill(pid, SIGTERM) == 0) {
        // Gone before its folder is removed, which it would otherwise still write into.
        test::WaitFor([pid] { return kill(pid, 0) != 0; }, 5000);
      }
    }
  }

  // The texts that the service has said to their end (not cancelled), in order, from its log.
  QStringList EndedTexts() const {
    QFile log_file(m_folder.filePath("log/speech-dispatcher.log"));
    if (!log_file.open(QIODevice::ReadOnly)) {
      return {};
    }
    const QString log = QString::fromUtf8(log_file.readAll());
    // A text is queued, then given its number; the client is told "702-NUMBER" at its end.
    static const QRegularExpression queued(
        R"(Queueing message \|(.*?)\| with priority[\s\S]*?REPLY:\|225-(\d+))");
    static const QRegularExpression ended(R"(REPLY:\|702-(\d+))");
    std::map<QString, QString> texts;
    for (const QRegularExpressionMatch& match : queued.globalMatch(log)) {
      texts[match.captured(2)] = match.captured(1);
    }
    QStringList said;
    for (const QRegularExpressionMatch& match : ended.globalMatch(log)) {
      said.append(texts[match.captured(1)]);
    }
    return said;
  }

 private:
  static bool HasAlsaOutput() {
    QDirIterator libraries("/usr/lib", {"spd_alsa.so"}, QDir::Files, QDirIterator::Subdirectories);
    return libraries.hasNext();
  }
  static bool CopyFolder(const QString& from, const QString& to) {
    QDir source(from);
    if (!source.exists() || !QDir().mkpath(to)) {
      return false;
    }
    for (const QFileInfo& entry :
         source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
      const QString target = to + "/" + entry.fileName();
      if (entry.isDir() ? !CopyFolder(entry.filePath(), target)
                        : !QFile::copy(entry.filePath(), target)) {
        return false;
      }
    }
    return true;
  }

  QTemporaryDir m_folder;
  QString m_socket;
  QString m_pid_file;
  QByteArray m_saved_address;
};

TEST(RealSpeechEngine, SpeaksTwoTextsInTurnAndFinishes) {
  PrivateSpeechDispatcher service;
  const QString cannot = service.Start();
  if (!cannot.isEmpty()) {
    GTEST_SKIP() << cannot.toStdString();
  }
  std::unique_ptr<SpeechEngine> engine = MakeSystemSpeechEngine();
  if (!engine->UnavailableReason().isEmpty()) {
    GTEST_SKIP() << engine->UnavailableReason().toStdString();
  }
  EXPECT_FALSE(engine->VoiceNames().isEmpty());
  EXPECT_TRUE(engine->VoiceName().startsWith("Polish")) << engine->VoiceName().toStdString();
  std::vector<bool> changes;
  engine->OnSpeakingChanged = [&changes](bool speaking) { changes.push_back(speaking); };
  engine->Say("Dzień dobry.");
  engine->Say("Druga część.");
  EXPECT_TRUE(test::WaitFor([&] { return changes.size() == 2; }, 30000));
  EXPECT_EQ(changes, std::vector<bool>({true, false})) << "one stretch of speech for both texts";
}

// The narrator over the real engine, with a banner cut into the reading ever later: also in
// the moment when the service has begun a sentence and the program has not yet been told,
// where the service reports the cut-off sentence's start and end late and they must not be
// taken for those of the texts after it.
TEST(RealSpeechEngine, BannersCutIntoTheReadingLoseNothingOfIt) {
  PrivateSpeechDispatcher service;
  const QString cannot = service.Start(/*log_texts=*/true);
  if (!cannot.isEmpty()) {
    GTEST_SKIP() << cannot.toStdString();
  }
  if (const QString reason = MakeSystemSpeechEngine()->UnavailableReason(); !reason.isEmpty()) {
    GTEST_SKIP() << reason.toStdString();
  }
  QTemporaryDir folder;
  Settings settings(SettingsPath(folder));
  settings.Set(kSpeechOn, 1);
  Narrator narrator(settings);
  bool speaking = false;
  narrator.OnSpeakingChanged = [&speaking](bool now) { speaking = now; };
  for (int delay = 0; delay <= 45; delay += 5) {
    const qsizetype before = service.EndedTexts().size();
    const QString banner = QStringLiteral("Drzwi numer %1 są zamknięte.").arg(delay);
    const QStringList all = {banner, "Jesteś w karczmie.", "Jest ciemno.", "Do wyboru 1. Wyjdź."};
    narrator.SayNode("Jesteś w karczmie. Jest ciemno.", "Do wyboru 1. Wyjdź.", {}, true);
    QTest::qWait(delay);
    narrator.SayBanner(banner);
    ASSERT_TRUE(test::WaitFor([&] { return !speaking; }, 30000)) << delay;
    QStringList ended;
    const bool whole = test::WaitFor(
        [&] {
          ended = service.EndedTexts().mid(before);
          return std::all_of(all.begin(), all.end(),
                             [&](const QString& text) { return ended.contains(text); });
        },
        3000);
    EXPECT_TRUE(whole) << "banner after " << delay
                       << " ms; said: " << ended.join(" | ").toStdString();
  }
}

}  // namespace
}  // namespace tw::app
