#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "app/speech_engine.h"

namespace tw::app {

class Settings;

// The program's own speech, for players without a screen reader: whether it is on, its rate
// and voice (kept in the settings), and what is said when. The engine is made only when
// speech is first needed, so a player who never turns it on never starts a speech service.
class Narrator {
 public:
  // `settings` must outlive the narrator.
  explicit Narrator(Settings& settings);
  ~Narrator();
  Narrator(const Narrator&) = delete;
  Narrator& operator=(const Narrator&) = delete;

  // True while speech is switched on (whether or not an engine can speak).
  bool IsOn() const;

  // The keys. Each returns the banner text to show: why there is no speech when no engine can
  // speak; for the rate and voice keys while speech is off, the new setting; else nothing.
  // Switching on or off is said aloud, as are the new rate and voice while speech is on.
  QString Toggle();
  QString Faster();
  QString Slower();
  QString NextVoice();

  // A new node begins to show: what is being said stops.
  void NodeStarted();
  // Says a shown node: its text, then the actions on offer, then its messages. Stops what was
  // being said first when `interrupt` (a repeat asked for by a key).
  void SayNode(const QString& text, const QString& actions, const QStringList& messages,
               bool interrupt);
  // Says a message (a banner, a box) after what is being said.
  void SayMessage(const QString& text);
  // Says `text` at once, cutting off what was being said.
  void SayNow(const QString& text);

  // Told when the engine starts and stops speaking (the music makes way for the voice).
  std::function<void(bool speaking)> OnSpeakingChanged;

 private:
  // The engine, made on first use with the kept rate and voice; never null.
  SpeechEngine& Engine();
  // The engine when speech is on and an engine can speak, else null.
  SpeechEngine* Speaking();
  QString ChangeRate(int step);

  Settings& m_settings;
  std::unique_ptr<SpeechEngine> m_engine;
};

}  // namespace tw::app
