/*
 * Speaks the game through a speech engine made on first need and kept for the narrator's life.
 * Whether speech is on, its rate and its voice live in Settings and are read on each call, so the
 * keys change the settings first and then the engine. The key handlers return either the engine's
 * unavailable reason or a banner text, and Speaking lets an utterance through only when both the
 * setting and the engine allow it.
 */
#include "app/narrator.h"

#include "app/settings.h"

namespace tw::app {
namespace {

// The rate setting runs from -10 to 10; the engine's from -1 to 1.
constexpr double kRateStep = 0.1;

// Marks positive values with a plus, so the spoken rate reads as "+3", "0" or "-2".
QString SignedNumber(int value) {
  return value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value);
}

// Line breaks of a node's text are pauses, not words.
QString OneLine(QString text) {
  // A CR LF pair leaves two spaces here; simplified() then trims the text and collapses them into
  // one.
  text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  return text.simplified();
}

}  // namespace

Narrator::Narrator(Settings& settings) : m_settings(settings) {}

Narrator::~Narrator() = default;

bool Narrator::IsOn() const {
  return m_settings.Number(kSpeechOn) != 0;
}

SpeechEngine& Narrator::Engine() {
  if (m_engine == nullptr) {
    m_engine = MakeSpeechEngine();
    // Forwards through the member, so a handler set after the engine is made is still called; an
    // unset handler is skipped.
    m_engine->OnSpeakingChanged = [this](bool speaking) {
      if (OnSpeakingChanged) {
        OnSpeakingChanged(speaking);
      }
    };
    // Rate and voice are applied only to an engine that can speak; a stored rate of 5 becomes 0.5
    // on the engine's scale.
    if (m_engine->UnavailableReason().isEmpty()) {
      m_engine->SetRate(m_settings.Number(kSpeechRate) * kRateStep);
      const QString voice = m_settings.Text(kSpeechVoice);
      if (!voice.isEmpty()) {
        m_engine->SetVoice(voice);
      }
    }
  }
  return *m_engine;
}

SpeechEngine* Narrator::Speaking() {
  if (!IsOn()) {
    return nullptr;
  }
  SpeechEngine& engine = Engine();
  return engine.UnavailableReason().isEmpty() ? &engine : nullptr;
}

QString Narrator::Toggle() {
  SpeechEngine& engine = Engine();
  if (!engine.UnavailableReason().isEmpty()) {
    return engine.UnavailableReason();
  }
  // The setting flips first, and the confirmation goes to the engine directly rather than through
  // Speaking, so "Mowa wyłączona" is still said when switching off.
  const bool on = !IsOn();
  m_settings.Set(kSpeechOn, on ? 1 : 0);
  engine.Stop();
  engine.Say(on ? QStringLiteral("Mowa włączona") : QStringLiteral("Mowa wyłączona"));
  return QString();
}

QString Narrator::ChangeRate(int step) {
  SpeechEngine& engine = Engine();
  if (!engine.UnavailableReason().isEmpty()) {
    return engine.UnavailableReason();
  }
  // The rate is read back after Set, so the engine and the spoken text follow the value Settings
  // keeps rather than the sum asked for.
  m_settings.Set(kSpeechRate, m_settings.Number(kSpeechRate) + step);
  const int rate = m_settings.Number(kSpeechRate);
  engine.SetRate(rate * kRateStep);
  const QString said = QStringLiteral("Tempo mowy %1").arg(SignedNumber(rate));
  // With speech off, the new rate comes back as banner text instead of being said.
  if (!IsOn()) {
    return said;
  }
  engine.Stop();
  engine.Say(said);
  return QString();
}

QString Narrator::Faster() {
  return ChangeRate(1);
}

QString Narrator::Slower() {
  return ChangeRate(-1);
}

QString Narrator::NextVoice() {
  SpeechEngine& engine = Engine();
  if (!engine.UnavailableReason().isEmpty()) {
    return engine.UnavailableReason();
  }
  const QStringList voices = engine.VoiceNames();
  if (voices.isEmpty()) {
    return QStringLiteral("Brak innych głosów");
  }
  // indexOf gives -1 for an unlisted voice, so the cycle starts at the first one; with voices A,
  // B, C and C current, (2 + 1) % 3 picks A.
  const qsizetype current = voices.indexOf(engine.VoiceName());
  const QString next = voices[(current + 1) % voices.size()];
  engine.SetVoice(next);
  m_settings.Set(kSpeechVoice, next);
  const QString said = QStringLiteral("Głos %1").arg(next);
  if (!IsOn()) {
    return said;
  }
  engine.Stop();
  engine.Say(said);
  return QString();
}

void Narrator::NodeStarted() {
  if (SpeechEngine* engine = Speaking()) {
    engine->Stop();
  }
}

void Narrator::SayNode(const QString& text, const QString& actions, const QStringList& messages,
                       bool interrupt) {
  SpeechEngine* engine = Speaking();
  if (engine == nullptr) {
    return;
  }
  // Without interrupt, the node's speech follows whatever is still being said.
  if (interrupt) {
    engine->Stop();
  }
  engine->Say(OneLine(text));
  engine->Say(actions);
  for (const QString& message : messages) {
    engine->Say(OneLine(message));
  }
}

void Narrator::SayMessage(const QString& text) {
  if (SpeechEngine* engine = Speaking()) {
    engine->Say(OneLine(text));
  }
}

void Narrator::SayNow(const QString& text) {
  if (SpeechEngine* engine = Speaking()) {
    engine->Stop();
    engine->Say(OneLine(text));
  }
}

}  // namespace tw::app
