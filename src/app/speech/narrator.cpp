/*
 * Turns node texts, banners and key presses into speech. Each text is flattened to one line, cut
 * into sentences and queued in m_waiting. SayNext hands the engine one piece at a time and keeps
 * it in m_saying, and the engine's report of silence (EngineSpeakingChanged) moves on to the next
 * piece. CutEngine stops the engine with m_cutting set, so the silence it causes is not taken for
 * the end of a piece. On/off, rate and voice are kept in the settings.
 */
#include "app/speech/narrator.h"

#include <algorithm>

#include "app/core/settings.h"

namespace tw::app {
namespace {

// The rate setting runs from -10 to 10; the engine's from -1 to 1.
constexpr double kRateStep = 0.1;

// Zero and negative numbers already carry their sign; only positives get a plus: 3 gives "+3", -2
// gives "-2".
QString SignedNumber(int value) {
  return value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value);
}

// Line breaks of a node's text are pauses, not words.
QString OneLine(QString text) {
  text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  // simplified then folds the runs of spaces left by the breaks into one and trims both ends.
  return text.simplified();
}

bool EndsSentence(QChar c) {
  return c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?') ||
         c == QChar(0x2026);  // …
}

// Marks that close a sentence after its full stop: quotes and brackets.
bool ClosesSentence(QChar c) {
  return c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char(')') ||
         c == QChar(0x201D) || c == QChar(0x2019) || c == QChar(0x00BB);  // ” ’ »
}

bool HasWord(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// `text` (on one line) cut after each sentence's closing mark that a space follows. A full
// stop after a digit ends no sentence ("Do wyboru 1. Wejdź..." numbers a move). Pieces
// without a word are dropped: the engine may never report the end of a text it says nothing
// for.
QStringList Sentences(const QString& text) {
  QStringList pieces;
  const auto add = [&pieces](const QString& piece) {
    if (HasWord(piece)) {
      pieces.append(piece.trimmed());
    }
  };
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!EndsSentence(text[i]) || (text[i] == QLatin1Char('.') && i > 0 && text[i - 1].isDigit())) {
      continue;
    }
    qsizetype end = i + 1;
    while (end < text.size() && ClosesSentence(text[end])) {
      ++end;
    }
    // A mark without a space after it (and after its closing quotes) ends no sentence; in "Wait...
    // then" the first two dots are passed over and the cut comes after the third.
    if (end < text.size() && text[end] != QLatin1Char(' ')) {
      continue;
    }
    add(text.mid(start, end - start));
    // i = end makes the loop step past the space after the piece; the next piece starts with that
    // space, and add trims it.
    start = end;
    i = end;
  }
  // What is left after the last cut is a piece too, even without a closing mark.
  add(text.mid(start));
  return pieces;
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
    m_engine->OnSpeakingChanged = [this](bool speaking) { EngineSpeakingChanged(speaking); };
    if (m_engine->UnavailableReason().isEmpty()) {
      // The setting runs in whole steps: a setting of 5 gives the engine a rate of 0.5.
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
  // Works while speech is off, so it checks the engine itself rather than Speaking().
  SpeechEngine& engine = Engine();
  if (!engine.UnavailableReason().isEmpty()) {
    return engine.UnavailableReason();
  }
  const bool on = !IsOn();
  m_settings.Set(kSpeechOn, on ? 1 : 0);
  StopAll();
  // Queue does not check IsOn, so "Mowa wyłączona" is still said after speech has been switched
  // off.
  Queue(on ? QStringLiteral("Mowa włączona") : QStringLiteral("Mowa wyłączona"));
  return QString();
}

QString Narrator::ChangeRate(int step) {
  SpeechEngine& engine = Engine();
  if (!engine.UnavailableReason().isEmpty()) {
    return engine.UnavailableReason();
  }
  // The new rate is read back from the settings, so the engine and the spoken number both follow
  // what was stored.
  m_settings.Set(kSpeechRate, m_settings.Number(kSpeechRate) + step);
  const int rate = m_settings.Number(kSpeechRate);
  engine.SetRate(rate * kRateStep);
  const QString said = QStringLiteral("Tempo mowy %1").arg(SignedNumber(rate));
  if (!IsOn()) {
    return said;
  }
  StopAll();
  Queue(said);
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
  const qsizetype current = voices.indexOf(engine.VoiceName());
  // indexOf gives -1 for a voice not in the list, which picks the first; with 3 voices and the
  // current one at index 2, (2 + 1) % 3 = 0 wraps to the first.
  const QString next = voices[(current + 1) % voices.size()];
  engine.SetVoice(next);
  m_settings.Set(kSpeechVoice, next);
  const QString said = QStringLiteral("Głos %1").arg(next);
  if (!IsOn()) {
    return said;
  }
  StopAll();
  Queue(said);
  return QString();
}

void Narrator::NodeStarted() {
  if (Speaking() != nullptr) {
    StopAll();
  }
}

void Narrator::SayNode(const QString& text, const QString& actions, const QStringList& messages,
                       bool interrupt) {
  if (Speaking() == nullptr) {
    return;
  }
  if (interrupt) {
    StopAll();
  }
  for (const QString& message : messages) {
    Queue(message);
  }
  Queue(text);
  Queue(actions);
}

void Narrator::SayMessage(const QString& text) {
  if (Speaking() != nullptr) {
    Queue(text);
  }
}

void Narrator::SayBanner(const QString& text) {
  if (Speaking() == nullptr) {
    return;
  }
  const QString said = OneLine(text);
  if (!HasWord(said)) {
    return;
  }
  if (m_saying.has_value()) {
    // A sentence cut off goes back to the front to be said again from its start; a banner cut off
    // is dropped.
    if (!m_saying->banner) {
      m_waiting.push_front(*m_saying);
    }
    CutEngine();
  }
  // Goes in front of that sentence, so the banner is said next.
  m_waiting.push_front({said, /*banner=*/true});
  SayNext();
}

void Narrator::SayNow(const QString& text) {
  if (Speaking() != nullptr) {
    StopAll();
    Queue(text);
  }
}

void Narrator::Queue(const QString& text) {
  for (const QString& sentence : Sentences(OneLine(text))) {
    m_waiting.push_back({sentence});
  }
  // Only when the engine holds nothing; otherwise the queued pieces follow through
  // EngineSpeakingChanged.
  if (!m_saying.has_value()) {
    SayNext();
  }
}

void Narrator::SayNext() {
  if (m_waiting.empty()) {
    SetSpeaking(false);
    return;
  }
  m_saying = m_waiting.front();
  m_waiting.pop_front();
  SetSpeaking(true);
  Engine().Say(m_saying->text);
}

void Narrator::StopAll() {
  m_waiting.clear();
  CutEngine();
  SetSpeaking(false);
}

void Narrator::CutEngine() {
  m_saying.reset();
  if (m_engine != nullptr) {
    // m_saying is cleared first and m_cutting is set while Stop runs, so a silence the engine
    // reports from inside Stop does not start the next piece.
    m_cutting = true;
    m_engine->Stop();
    m_cutting = false;
  }
}

void Narrator::EngineSpeakingChanged(bool speaking) {
  // The engine is handed one piece at a time: its silence is the end of that piece.
  if (speaking || m_cutting || !m_saying.has_value()) {
    return;
  }
  m_saying.reset();
  SayNext();
}

void Narrator::SetSpeaking(bool speaking) {
  // Only changes are passed on, so the listener gets one call for each start or end.
  if (speaking != m_speaking) {
    m_speaking = speaking;
    if (OnSpeakingChanged) {
      OnSpeakingChanged(speaking);
    }
  }
}

}  // namespace tw::app
