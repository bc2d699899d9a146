#pragma once

// Shared by the tests of the Qt side (tests/app). How these tests run Qt:
// - Including this header registers a GoogleTest environment that creates the one
//   QApplication of the test program before the first test (the offscreen platform is chosen
//   when QT_QPA_PLATFORM is unset). Tests use gtest_main; no test defines its own main.
// - Modal boxes and dialogs of the main window go through tw::app::RunModal; a test installs a
//   ModalScript, which records every box and answers it from a queue, so nothing blocks.
// - The player's settings live in a private folder ($XDG_CONFIG_HOME) made for the test program.
// - Fixture games are INI sources under tests/data/app/, enciphered at test time with the
//   game cipher into a temporary folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/dialogs.h"
#include "formats/cipher.h"
#include "resources/default_skin.h"

namespace tw::app::test {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) {
      qputenv("SDL_AUDIODRIVER", "dummy");
    }
    // The player's settings go to a folder of this test program, never to the user's own.
    m_config = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
    static int argc = 1;
    static char name[] = "app_test";
    static char* argv[] = {name, nullptr};
    m_application = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override {
    m_application.reset();
    m_config.reset();
  }

 private:
  std::unique_ptr<QApplication> m_application;
  std::unique_ptr<QTemporaryDir> m_config;
};

inline ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Processes events until `condition` holds or `milliseconds` pass; returns the condition.
inline bool WaitFor(const std::function<bool()>& condition, int milliseconds = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > milliseconds) {
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// One box or dialog that went through RunModal.
struct ModalRecord {
  QString class_name;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton default_button = QMessageBox::NoButton;
};

// Records every modal box and answers it: the next queued answer, or the box's default
// button (QDialog::Rejected for other dialogs) when the queue is empty. An optional action
// runs on each dialog before it is answered (for example to choose a file).
class ModalScript {
 public:
  ModalScript() : m_runner([this](QDialog& dialog) { return Answer(dialog); }) {}

  void Queue(int answer) { m_answers.push_back(answer); }
  std::function<void(QDialog&)> on_dialog;
  const std::vector<ModalRecord>& Records() const { return m_records; }
  // Forgets the boxes recorded so far.
  void Clear() { m_records.clear(); }

 private:
  int Answer(QDialog& dialog) {
    ModalRecord record;
    record.class_name = QString::fromLatin1(dialog.metaObject()->className());
    record.title = dialog.windowTitle();
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    if (box != nullptr) {
      record.text = box->text();
      record.icon = box->icon();
      record.buttons = box->standardButtons();
      if (box->defaultButton() != nullptr) {
        record.default_button = box->standardButton(box->defaultButton());
      }
    }
    m_records.push_back(record);
    if (on_dialog) {
      on_dialog(dialog);
    }
    if (!m_answers.empty()) {
      const int answer = m_answers.front();
      m_answers.pop_front();
      return answer;
    }
    if (box != nullptr) {
      return record.default_button != QMessageBox::NoButton ? record.default_button
                                                            : QMessageBox::Ok;
    }
    return QDialog::Rejected;
  }

  std::deque<int> m_answers;
  std::vector<ModalRecord> m_records;
  ScopedModalRunner m_runner;
};

// The built-in default skin archive, as the program hands it to the game.
inline std::vector<std::uint8_t> DefaultSkin() {
  const auto bytes = DefaultSkinArchive();
  return {bytes.begin(), bytes.end()};
}

inline QByteArray ReadFixture(const QString& relative) {
  QFile file(QStringLiteral(TW_TEST_DATA_DIR "/app/") + relative);
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "missing fixture " << relative.toStdString();
    return {};
  }
  return file.readAll();
}

// Enciphers the plain game bytes into a .mud file at `path`, as the authoring tool does.
inline void WriteGame(const QByteArray& plain, const QString& path) {
  formats::GameCipher des;
  des.DeriveKey(formats::kGamePassphrase);
  std::vector<std::uint8_t> enciphered;
  des.EncipherStream(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(plain.constData()),
                                    static_cast<std::size_t>(plain.size())),
      enciphered);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(reinterpret_cast<const char*>(enciphered.data()),
             static_cast<qint64>(enciphered.size()));
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// Puts the process's current directory back for a test that moves it.
class CurrentDirectoryKeeper {
 public:
  CurrentDirectoryKeeper() : m_directory(QDir::currentPath()) {}
  ~CurrentDirectoryKeeper() { QDir::setCurrent(m_directory); }

 private:
  QString m_directory;
};

}  // namespace tw::app::test
