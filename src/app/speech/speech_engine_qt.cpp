// The speech back-end over Qt TextToSpeech (on Linux its speech-dispatcher plug-in, which
// speaks Polish with espeak-ng).
#include <QLocale>
#include <QTextToSpeech>
#include <QVoice>
#include <deque>

#include "app/speech/speech_engine.h"

namespace tw::app {
namespace {

class QtSpeechEngine final : public QObject, public SpeechEngine {
 public:
  QtSpeechEngine() {
    if (QTextToSpeech::availableEngines().isEmpty()) {
      m_reason =
          QStringLiteral("Brak mowy: nie ma wtyczki mowy Qt (pakiet qt6-speech-speechd-plugin).");
      return;
    }
    m_speech = new QTextToSpeech(this);
    if (m_speech->state() == QTextToSpeech::Error) {
      m_reason = QStringLiteral("Brak mowy: %1 (pakiety speech-dispatcher i espeak-ng).")
                     .arg(m_speech->errorString().isEmpty()
                              ? QStringLiteral("syntezator mowy nie odpowiada")
                              : m_speech->errorString());
      return;
    }
    ChoosePolish();
    connect(m_speech, &QTextToSpeech::stateChanged, this,
            [this](QTextToSpeech::State state) { StateChanged(state); });
  }

  ~QtSpeechEngine() override {
    if (m_speech != nullptr) {
      disconnect(m_speech, nullptr, this, nullptr);
      m_speech->stop();
    }
  }

  QString UnavailableReason() const override { return m_reason; }

  void Say(const QString& text) override {
    if (!m_reason.isEmpty() || text.trimmed().isEmpty()) {
      return;
    }
    if (m_busy) {
      m_waiting.push_back(text);
      SetSpeaking(true);
      return;
    }
    Speak(text);
  }

  void Stop() override {
    m_waiting.clear();
    if (m_busy && m_started) {
      m_busy = false;
      m_speech->stop();
    } else if (m_busy) {
      // A text that the service had begun when the stop came has its start and end reported
      // after the stop, and Qt's events do not say which text they are of: cancelled now,
      // they would be taken for the next text's. So it is cancelled once its start is in.
      m_dropping = true;
    }
    SetSpeaking(false);
  }

  void SetRate(double rate) override {
    if (m_speech != nullptr && m_reason.isEmpty()) {
      m_speech->setRate(rate);
    }
  }

  QStringList VoiceNames() const override {
    QStringList names;
    if (m_speech == nullptr || !m_reason.isEmpty()) {
      return names;
    }
    for (const QVoice& voice : m_speech->availableVoices()) {
      names.append(voice.name());
    }
    return names;
  }

  void SetVoice(const QString& name) override {
    if (m_speech == nullptr || !m_reason.isEmpty()) {
      return;
    }
    for (const QVoice& voice : m_speech->availableVoices()) {
      if (voice.name() == name) {
        m_speech->setVoice(voice);
        return;
      }
    }
  }

  QString VoiceName() const override {
    return m_speech == nullptr || !m_reason.isEmpty() ? QString() : m_speech->voice().name();
  }

 private:
  void ChoosePolish() {
    for (const QLocale& locale : m_speech->availableLocales()) {
      if (locale.language() == QLocale::Polish) {
        m_speech->setLocale(locale);
        return;
      }
    }
  }

  // Qt 6.4 cannot queue: a new say() cuts off the one before, so texts wait here until the
  // engine has finished the one it speaks.
  void Speak(const QString& text) {
    m_busy = true;
    m_started = false;
    SetSpeaking(true);
    m_speech->say(text);
  }

  void StateChanged(QTextToSpeech::State state) {
    switch (state) {
      case QTextToSpeech::Speaking:
        m_started = true;
        if (m_dropping) {
          // Its end (the cancel) then comes as Ready, and the next text follows.
          m_dropping = false;
          m_speech->stop();
        }
        break;
      case QTextToSpeech::Ready:
        // A Ready that comes before the engine has started our text is the end of what
        // Stop cut off.
        if (!m_busy || !m_started) {
          break;
        }
        m_busy = false;
        if (!m_waiting.empty()) {
          const QString next = m_waiting.front();
          m_waiting.pop_front();
          Speak(next);
        } else {
          SetSpeaking(false);
        }
        break;
      case QTextToSpeech::Error:
        m_waiting.clear();
        m_busy = false;
        m_dropping = false;
        SetSpeaking(false);
        break;
      case QTextToSpeech::Paused:
        break;
    }
  }

  void SetSpeaking(bool speaking) {
    if (speaking != m_speaking) {
      m_speaking = speaking;
      if (OnSpeakingChanged) {
        OnSpeakingChanged(speaking);
      }
    }
  }

  QTextToSpeech* m_speech = nullptr;
  QString m_reason;
  std::deque<QString> m_waiting;
  bool m_busy = false;      // a text has been handed to the engine and has not ended
  bool m_started = false;   // the engine has begun speaking that text
  bool m_dropping = false;  // that text was stopped before it began: cancel it when it does
  bool m_speaking = false;  // as last told to OnSpeakingChanged
};

}  // namespace

std::unique_ptr<SpeechEngine> MakeSystemSpeechEngine() {
  return std::make_unique<QtSpeechEngine>();
}

}  // namespace tw::app
