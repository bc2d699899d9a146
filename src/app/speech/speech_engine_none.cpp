// The speech back-end of a build without Qt TextToSpeech: it only says why it cannot speak.
#include "app/speech/speech_engine.h"

namespace tw::app {
namespace {

class NoSpeechEngine final : public SpeechEngine {
 public:
  QString UnavailableReason() const override {
    return QStringLiteral("Brak mowy: program zbudowano bez Qt TextToSpeech (qt6-speech-dev).");
  }
  void Say(const QString& /*text*/) override {}
  void Stop() override {}
  void SetRate(double /*rate*/) override {}
  QStringList VoiceNames() const override { return {}; }
  void SetVoice(const QString& /*name*/) override {}
  QString VoiceName() const override { return {}; }
};

}  // namespace

std::unique_ptr<SpeechEngine> MakeSystemSpeechEngine() {
  return std::make_unique<NoSpeechEngine>();
}

}  // namespace tw::app
