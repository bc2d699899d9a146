#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "app/speech/speech_engine.h"

namespace tw::app {

class Settings;

// The program's own speech, for players without a screen reader: whether it is on, its rate
// and voice (kept in the settings), and what is said when. The engine is made only when
// speech is first needed, so a player who never turns it on never starts a speech service.
//
// Texts are handed to the engine one sentence at a time, and the next only when the engine
// has finished the one before: a banner shows for three seconds only, so it cuts off the
// sentence being read and is said at once, and the reading then goes on from the start of
// the sentence it cut off. Nothing of the place is lost and the banner is heard while it
// shows, however long the place is.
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
  // Says a shown node: the banners that came with it (`messages`, showing now), then its
  // text, then the actions on offer. Stops what was being said first when `interrupt` (a
  // repeat asked for by a key).
  void SayNode(const QString& text, const QString& actions, const QStringList& messages,
               bool interrupt);
  // Says a message that stays until the player answers it (a box) after what is being said.
  void SayMessage(const QString& text);
  // Says a banner at once, cutting off the sentence being read; the reading then goes on
  // from that sentence's start. A banner cut off by the next one is not said again.
  void SayBanner(const QString& text);
  // Says `text` at once, dropping what was being said.
  void SayNow(const QString& text);

  // Told when the engine starts and stops speaking (the music makes way for the voice).
  std::function<void(bool speaking)> OnSpeakingChanged;

 private:
  // The engine, made on first use with the kept rate and voice; never null.
  SpeechEngine& Engine();
  // The engine when speech is on and an engine can speak, else null.
  SpeechEngine* Speaking();
  QString ChangeRate(int step);

  // A stretch of speech as the engine is handed it.
  struct Piece {
    QString text;
    bool banner = false;  // said at once, never again once cut off
  };
  // Queues `text` sentence by sentence after what waits to be said, and starts speaking when
  // the engine is idle.
  void Queue(const QString& text);
  // Hands the engine the next piece that waits, or tells that speech has ended.
  void SayNext();
  // Stops the engine and drops everything that waits.
  void StopAll();
  // Stops the engine without taking it for the end of the piece it was saying.
  void CutEngine();
  void EngineSpeakingChanged(bool speaking);
  void SetSpeaking(bool speaking);

  Settings& m_settings;
  std::unique_ptr<SpeechEngine> m_engine;
  std::deque<Piece> m_waiting;
  std::optional<Piece> m_saying;  // handed to the engine and not yet finished
  bool m_cutting = false;         // the engine is being stopped by CutEngine
  bool m_speaking = false;        // as last told to OnSpeakingChanged
};

}  // namespace tw::app
