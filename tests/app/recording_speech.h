#pragma once

// A speech engine for tests: it records what the program would say, in order, as "say: TEXT"
// and "stop" lines, and can play an engine that cannot speak.

#include <QStringList>
#include <memory>

#include "app/speech/speech_engine.h"

namespace tw::app::test {

class RecordingSpeechEngine final : public SpeechEngine {
 public:
  // `log` receives the lines and must outlive the engine; an engine with an `unavailable`
  // reason says nothing and records nothing.
  explicit RecordingSpeechEngine(QStringList& log, QString unavailable = {})
      : m_log(log), m_unavailable(std::move(unavailable)) {}

  QString UnavailableReason() const override { return m_unavailable; }
  void Say(const QString& text) override {
    m_log.append(QStringLiteral("say: ") + text);
    SetSpeaking(true);
  }
  void Stop() override {
    m_log.append(QStringLiteral("stop"));
    SetSpeaking(false);
  }
  // The text handed last has been said (the narrator then hands the next).
  void Finish() { SetSpeaking(false); }
  // Finishes every text until nothing more is handed over.
  void FinishAll() {
    for (int i = 0; i < 1000 && m_speaking; ++i) {
      Finish();
    }
  }
  void SetRate(double rate) override { m_rate = rate; }
  QStringList VoiceNames() const override {
    return {QStringLiteral("Polish"), QStringLiteral("Polish+female1")};
  }
  void SetVoice(const QString& name) override {
    if (VoiceNames().contains(name)) {
      m_voice = name;
    }
  }
  QString VoiceName() const override { return m_voice; }

  double Rate() const { return m_rate; }

 private:
  void SetSpeaking(bool speaking) {
    if (speaking != m_speaking) {
      m_speaking = speaking;
      if (OnSpeakingChanged) {
        OnSpeakingChanged(speaking);
      }
    }
  }

  QStringList& m_log;
  bool m_speaking = false;
  QString m_unavailable;
  double m_rate = 0;
  QString m_voice = QStringLiteral("Polish");
};

// Installs a factory of recording engines for the object's lifetime; `made` counts the
// engines made (the program makes one only when speech is first needed).
class RecordedSpeech {
 public:
  explicit RecordedSpeech(QString unavailable = {})
      : m_factory([this, unavailable] {
          ++made;
          auto engine = std::make_unique<RecordingSpeechEngine>(log, unavailable);
          last = engine.get();
          return engine;
        }) {}

  QStringList log;
  int made = 0;
  RecordingSpeechEngine* last = nullptr;

 private:
  ScopedSpeechEngineFactory m_factory;
};

}  // namespace tw::app::test
