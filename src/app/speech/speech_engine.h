#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace tw::app {

// What the program's own speech goes through: the system's speech engine, or a recorder in
// tests. Texts are Unicode. Everything runs on the UI thread.
class SpeechEngine {
 public:
  virtual ~SpeechEngine() = default;

  // Empty when the engine can speak; otherwise one Polish sentence saying why not, for the
  // banner.
  virtual QString UnavailableReason() const = 0;
  // Says `text` after everything said before it has been said.
  virtual void Say(const QString& text) = 0;
  // Stops what is being said and drops what waits to be said.
  virtual void Stop() = 0;
  // Speech rate from -1 (slowest) through 0 (normal) to 1 (fastest).
  virtual void SetRate(double rate) = 0;
  // The names of the voices that can speak Polish (all voices when none can), in a fixed order.
  virtual QStringList VoiceNames() const = 0;
  // Chooses the voice called `name`; an unknown name keeps the current voice.
  virtual void SetVoice(const QString& name) = 0;
  virtual QString VoiceName() const = 0;

  // Called with true when the engine starts speaking and with false when it has said
  // everything, so that the music can make way for the voice.
  std::function<void(bool speaking)> OnSpeakingChanged;
};

// Makes the engine that the program speaks with.
using SpeechEngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;

// The engine of this system: Qt TextToSpeech with its speech-dispatcher plug-in, or, in a
// build without Qt TextToSpeech, an engine that says why it cannot speak.
std::unique_ptr<SpeechEngine> MakeSystemSpeechEngine();

// The engine the program uses: from the installed factory, else MakeSystemSpeechEngine.
std::unique_ptr<SpeechEngine> MakeSpeechEngine();

// Installs `factory` for the lifetime of the object (tests record speech with it) and
// restores the previous one after it.
class ScopedSpeechEngineFactory {
 public:
  explicit ScopedSpeechEngineFactory(SpeechEngineFactory factory);
  ~ScopedSpeechEngineFactory();
  ScopedSpeechEngineFactory(const ScopedSpeechEngineFactory&) = delete;
  ScopedSpeechEngineFactory& operator=(const ScopedSpeechEngineFactory&) = delete;

 private:
  SpeechEngineFactory m_previous;
};

}  // namespace tw::app
