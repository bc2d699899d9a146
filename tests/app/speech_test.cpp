// The player's own speech: the keys that switch it and set its rate and voice (kept in the
// settings), what a short play-through says in order through the recording seam, that speech
// stops at the next node and turns the music down, the banner without a speech engine, and
// one smoke test with the real speech-dispatcher engine.
#include <signal.h>

#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "app/image_button.h"
#include "app/narrator.h"
#include "app/player_aids.h"
#include "app/settings.h"
#include "app/tfgra.h"
#include "app_test_support.h"
#include "engine/game.h"
#include "media/music_volume.h"
#include "recording_speech.h"

namespace tw::app {
namespace {

using test::RecordedSpeech;

// Each test passes its own temporary folder, so no test reads settings that another test wrote;
// the tests only check whether this file exists and never create it themselves.
QString SettingsPath(const QTemporaryDir& folder) {
  return folder.filePath("talewright/settings.conf");
}

// One narrator is taken from off to on, past its fastest rate and to the next voice; a second
// narrator built over the reread file then shows that the three settings were kept.
TEST(NarratorKeys, SwitchRateAndVoiceAreSaidAndKept) {
  RecordedSpeech speech;
  QTemporaryDir folder;
  Settings settings(SettingsPath(folder));
  Narrator narrator(settings);
  // While speech is off, neither call constructs a speech object: `made` counts the objects the
  // recording seam has constructed.
  narrator.NodeStarted();
  narrator.SayMessage("Nic");
  EXPECT_EQ(speech.made, 0) << "no speech service is started while speech is off";

  // An empty return means the key worked; a non-empty return is the text for the banner, as the
  // test without an engine shows. The log gets a stop before the announcement.
  EXPECT_TRUE(narrator.Toggle().isEmpty());
  EXPECT_TRUE(narrator.IsOn());
  EXPECT_EQ(speech.log, QStringList({"stop", "say: Mowa włączona"}));

  speech.log.clear();
  // Twelve presses go beyond the top: the stored rate ends at 10 and the engine at 1.0, so extra
  // presses are clamped and do not wrap. Each press is also announced.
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
  // Load returns an empty text on success, so the values below come from the file written by the
  // first narrator.
  ASSERT_TRUE(reread.Load().isEmpty());
  EXPECT_EQ(reread.Number(kSpeechOn), 1);
  EXPECT_EQ(reread.Number(kSpeechRate), 10);
  EXPECT_EQ(reread.Text(kSpeechVoice), "Polish+female1");
  // The new narrator's first SayMessage constructs the second speech object and applies the saved
  // rate and voice to it, with no key pressed.
  Narrator next_run(reread);
  next_run.SayMessage("Witaj");
  EXPECT_EQ(speech.made, 2);
  EXPECT_DOUBLE_EQ(speech.last->Rate(), 1.0);
  EXPECT_EQ(speech.last->VoiceName(), "Polish+female1");

  // Off: said once more, then silence; the rate key then answers in the banner.
  speech.log.clear();
  // Switching off still speaks one announcement after a stop; the SayMessage that follows adds
  // nothing, so the log stays at 2 entries.
  EXPECT_TRUE(next_run.Toggle().isEmpty());
  EXPECT_EQ(speech.log, QStringList({"stop", "say: Mowa wyłączona"}));
  next_run.SayMessage("Cisza");
  EXPECT_EQ(speech.log.size(), 2);
  // While off, the keys still change the settings but only return the banner text: Slower takes
  // the stored 10 down to 9.
  EXPECT_EQ(next_run.Slower(), "Tempo mowy +9");
  EXPECT_EQ(next_run.NextVoice(), "Głos Polish") << "the voices come round again";
}

// A RecordedSpeech built with a reason makes the seam report that text as unavailable. Every key
// returns it unchanged, nothing reaches the log, and the settings file is never written.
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

// The fixture game played with speech on, by keys, in the real main window.
class SpokenPlayThrough : public ::testing::Test {
 protected:
  // The game file is written before the window exists. Speech is switched on in the window's
  // settings before any FormCreate, so the opening node is already spoken.
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    game_path = folder.filePath("proba.mud");
    test::WriteGame(test::ReadFixture("playthrough.ini"), game_path);
    window = std::make_unique<TFGra>(test::DefaultSkin());
    // OnQuit is given a lambda that does nothing, so reaching the end of the game runs no quit
    // action here.
    window->OnQuit = [] {};
    window->UserSettings().Set(kSpeechOn, 1);
  }
  // Speech is switched back off after every test, so it is on only for the span of one test.
  void TearDown() override { window->UserSettings().Set(kSpeechOn, 0); }

  // The key is cast to Qt::Key so callers can pass the plain constants. processEvents runs queued
  // work, so the log is complete before Said reads it.
  void Key(int key) {
    QTest::keyClick(window.get(), static_cast<Qt::Key>(key));
    QCoreApplication::processEvents();
  }
  // What was said since the last call.
  QStringList Said() {
    // Taking the log and clearing it means each expectation sees only what one step produced.
    QStringList said = speech.log;
    speech.log.clear();
    return said;
  }

  // Members are destroyed in reverse order, so the window, declared last, goes first, while the
  // recorder, the folder and the directory keeper still exist.
  test::CurrentDirectoryKeeper directory_keeper;
  test::ModalScript boxes;
  RecordedSpeech speech;
  QTemporaryDir folder;
  QString game_path;
  std::unique_ptr<TFGra> window;
};

// Each node change starts with "stop" and then gives the node text and its actions. The item
// message after the key node follows with no stop in between.
TEST_F(SpokenPlayThrough, NodeActionsBannerAndScoreInOrderAndStopAtEachNode) {
  ASSERT_TRUE(window->FormCreate({game_path.toStdString()}));
  QCoreApplication::processEvents();
  EXPECT_EQ(Said(), QStringList({"stop", "say: Stoisz przed domem. Zażółć gęślą jaźń.",
                                 "say: Do wyboru 1. Wejdź do sieni, 2. Odejdź."}));
  Key(Qt::Key_1);
  EXPECT_EQ(Said(), QStringList({"stop", "say: Sień.", "say: Możesz iść w górę, w prawo."}))
      << "speech stops when the next node shows";
  Key(Qt::Key_Up);
  EXPECT_EQ(Said(), QStringList({"stop", "say: Leży tu klucz.", "say: Enter, dalej.",
                                 "say: Dodano przedmot: Klucz"}));
  Key(Qt::Key_Return);
  EXPECT_EQ(Said(), QStringList({"stop", "say: Zamknięte drzwi.", "say: Możesz iść w górę."}));
  Key(Qt::Key_Up);
  EXPECT_EQ(Said(), QStringList({"stop", "say: Koniec drogi.", "say: Enter, koniec gry."}));

  // ModalScript answers the next modal boxes in queue order: Ok for the score, No for the replay
  // question. Neither text is preceded by a stop.
  boxes.Queue(QMessageBox::Ok);
  boxes.Queue(QMessageBox::No);
  Key(Qt::Key_Return);
  EXPECT_EQ(Said(), QStringList({"say: Zdobyłeś 12 punktów na 50 możliwych",
                                 "say: Czy chcesz uruchomić \"Próba\" jeszcze raz?"}));

  // A missing item's banner is said after what is being said; F2 says the node again at once.
  ASSERT_TRUE(window->FormCreate({game_path.toStdString()}));
  QCoreApplication::processEvents();
  Said();
  window->ShowBanner(std::string("Brakuje ci klucza"));
  EXPECT_EQ(Said(), QStringList({"say: Brakuje ci klucza"}));
  window->Aids().RepeatNode();
  EXPECT_EQ(Said(), QStringList({"stop", "say: Stoisz przed domem. Zażółć gęślą jaźń.",
                                 "say: Do wyboru 1. Wejdź do sieni, 2. Odejdź."}));

  // Off, then on again: said so, then where the player is.
  window->Aids().ToggleSpeech();
  EXPECT_EQ(Said(), QStringList({"stop", "say: Mowa wyłączona"}));
  Key(Qt::Key_1);
  EXPECT_TRUE(Said().isEmpty()) << "silent while off";
  window->Aids().ToggleSpeech();
  EXPECT_EQ(Said(), QStringList({"stop", "say: Mowa włączona", "say: Sień.",
                                 "say: Możesz iść w górę, w prawo."}));
}

// While the first node is being spoken the music is near 0.3. Finish on the last speech object
// ends the speaking, and the volume returns to exactly 1.0.
TEST_F(SpokenPlayThrough, MusicMakesWayWhileSpeechPlays) {
  ASSERT_TRUE(window->FormCreate({game_path.toStdString()}));
  QCoreApplication::processEvents();
  // This check must come first: without a speech object, speech.last->Finish below would
  // dereference null.
  ASSERT_NE(speech.last, nullptr);
  EXPECT_NEAR(media::MusicVolume(), 0.3, 0.01) << "speaking: the music is turned down";
  speech.last->Finish();
  EXPECT_DOUBLE_EQ(media::MusicVolume(), 1.0) << "silent again: the music is back";
}

// Speech starts off, and a second recorder with a reason is created after the fixture's own; only
// its log is checked. The window is made active so that Ctrl+T reaches it.
TEST_F(SpokenPlayThrough, SpeechKeyWithoutEngineSaysWhyInTheBanner) {
  window->UserSettings().Set(kSpeechOn, 0);
  RecordedSpeech no_engine(QStringLiteral("Brak mowy: nie ma syntezatora."));
  ASSERT_TRUE(window->FormCreate({game_path.toStdString()}));
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QCoreApplication::processEvents();
  const QString text_before = window->Op1->toPlainText();
  QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
  EXPECT_TRUE(window->LM->isVisible());
  EXPECT_EQ(window->LM->text(), "Brak mowy: nie ma syntezatora.");
  EXPECT_EQ(window->UserSettings().Number(kSpeechOn), 0);
  EXPECT_EQ(window->Op1->toPlainText(), text_before);
  EXPECT_TRUE(no_engine.log.isEmpty());
}

// speech-dispatcher of the test's own, on a socket of its own, speaking into ALSA's null
// device: the real engine speaks and finishes without a sound card, and the service ends
// with the test.
class PrivateSpeechDispatcher {
 public:
  // Starts it; returns why it cannot run here, or an empty text.
  QString Start() {
    // findExecutable searches PATH; an empty result becomes the reason to skip the test.
    const QString program = QStandardPaths::findExecutable("speech-dispatcher");
    if (program.isEmpty()) {
      return "speech-dispatcher is not installed (scripts/install-deps.sh installs it)";
    }
    // Only the presence of a file named spd_alsa.so anywhere under /usr/lib is checked.
    if (!HasAlsaOutput()) {
      return "speech-dispatcher has no ALSA output plug-in (speech-dispatcher-audio-plugins)";
    }
    // The system configuration is copied so that the lines appended below change only the private
    // copy. They go at the end of speechd.conf.
    const QString config = m_folder.filePath("conf");
    if (!CopyFolder("/etc/speech-dispatcher", config)) {
      return "/etc/speech-dispatcher cannot be read";
    }
    QFile conf(config + "/speechd.conf");
    if (!conf.open(QIODevice::Append)) {
      return "cannot write the private speechd.conf";
    }
    // Sound goes to the ALSA null device, so the engine can finish speaking without a sound card.
    conf.write("AudioOutputMethod \"alsa\"\nAudioALSADevice \"null\"\n");
    conf.close();
    m_socket = m_folder.filePath("speechd.sock");
    m_pid_file = m_folder.filePath("speechd.pid");
    QDir().mkpath(m_folder.filePath("log"));
    // The flags start it as a daemon with the private config folder, a unix socket at m_socket, an
    // idle timeout of 10, a private log folder and a pid file.
    const int status =
        QProcess::execute(program, {"-d", "-C", config, "-c", "unix_socket", "-S", m_socket, "-t",
                                    "10", "-L", m_folder.filePath("log"), "-P", m_pid_file});
    // A zero status only means the launch worked. The socket file appearing within the 10000 wait
    // is what shows the service is listening.
    if (status != 0 || !test::WaitFor([this] { return QFile::exists(m_socket); }, 10000)) {
      return "speech-dispatcher did not start";
    }
    // The old SPEECHD_ADDRESS is saved for the destructor. Speech clients made after this line
    // find the private socket through the variable.
    m_saved_address = qgetenv("SPEECHD_ADDRESS");
    qputenv("SPEECHD_ADDRESS", QFile::encodeName("unix_socket:" + m_socket));
    return {};
  }

  // m_socket is set only after every early return in Start has been passed, so a Start that
  // stopped early leaves nothing to undo here.
  ~PrivateSpeechDispatcher() {
    if (m_socket.isEmpty()) {
      return;
    }
    qputenv("SPEECHD_ADDRESS", m_saved_address);
    QFile pid_file(m_pid_file);
    if (pid_file.open(QIODevice::ReadOnly)) {
      // toInt gives 0 for an unreadable file, and the pid > 0 check keeps kill from ever receiving
      // 0, which would signal the whole process group.
      const pid_t pid = pid_file.readAll().trimmed().toInt();
      if (pid > 0) {
        kill(pid, SIGTERM);
      }
    }
  }

 private:
  static bool HasAlsaOutput() {
    QDirIterator libraries("/usr/lib", {"spd_alsa.so"}, QDir::Files, QDirIterator::Subdirectories);
    return libraries.hasNext();
  }
  // The copy is recursive and stops at the first failure, leaving a partial copy. The target
  // folder is new, so QFile::copy never meets an existing file.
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

  // m_folder is destroyed after the destructor body has run, so SIGTERM is sent before the socket,
  // pid file and logs are removed.
  QTemporaryDir m_folder;
  QString m_socket;
  QString m_pid_file;
  QByteArray m_saved_address;
};

// A missing service or engine skips the test rather than failing it. Two queued texts must give
// one true and one false within 30000.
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

}  // namespace
}  // namespace tw::app
