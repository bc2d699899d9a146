/*
 * Holds one process-wide engine factory: MakeSpeechEngine calls it when one is set, else makes the
 * system engine.
 */
#include "app/speech/speech_engine.h"

#include <utility>

namespace tw::app {
namespace {

SpeechEngineFactory& InstalledFactory() {
  static SpeechEngineFactory factory;
  return factory;
}

}  // namespace

std::unique_ptr<SpeechEngine> MakeSpeechEngine() {
  const SpeechEngineFactory& factory = InstalledFactory();
  return factory ? factory() : MakeSystemSpeechEngine();
}

ScopedSpeechEngineFactory::ScopedSpeechEngineFactory(SpeechEngineFactory factory)
    : m_previous(std::exchange(InstalledFactory(), std::move(factory))) {}

ScopedSpeechEngineFactory::~ScopedSpeechEngineFactory() {
  InstalledFactory() = std::move(m_previous);
}

}  // namespace tw::app
