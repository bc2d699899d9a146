#include "media/media_player.h"

#include <QMetaObject>

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <mutex>
#include <vector>

#include "base/error.h"
#include "media/media_file.h"
#include "media/sound_file_check.h"
#include "platform/milestones.h"

namespace tw::media {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannelCount = 2;
constexpr int kChunkSamples = 2048;
// Each player gets a mixer channel of its own for samples; more players share them in turn.
constexpr int kMixerChannels = 16;
constexpr char kSoundFont[] = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Who is playing on a mixer channel or on the one music stream, so that the audio thread's
// end-of-play callbacks can tell the right player which play ended.
struct Slot {
  MediaPlayer* player = nullptr;
  unsigned serial = 0;
};

struct Registry {
  std::mutex mutex;
  std::array<Slot, kMixerChannels> channels;
  Slot music;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Runs on the audio thread (or inside a halt call): hands the end to the player's own thread.
void PostFinished(const Slot& slot);

void OnChannelFinished(int channel) {
  if (channel < 0 || channel >= kMixerChannels)
    return;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  PostFinished(registry.channels[channel]);
}

void OnMusicFinished() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  PostFinished(registry.music);
}

// The process's one audio output, opened on first use.
class AudioSystem {
 public:
  static AudioSystem& Get() {
    static AudioSystem system;
    return system;
  }

  bool available() const { return m_available; }
  bool midi() const { return m_midi; }
  const std::string& reason() const { return m_reason; }
  int NextChannel() { return m_next_channel++ % kMixerChannels; }

 private:
  AudioSystem() {
    // The sound font is found without any setting by the user; an explicit SDL_SOUNDFONTS
    // still wins.
    const bool font_given = SDL_getenv("SDL_SOUNDFONTS") != nullptr;
    const bool font_here = SDL_RWops_exists(kSoundFont);
    if (!font_given && font_here)
      Mix_SetSoundFonts(kSoundFont);
    // The program's own signal handling stays as it is.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      m_reason = std::string("Sound is off: ") + SDL_GetError();
      return;
    }
    Mix_Init(MIX_INIT_MID | MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);
    if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, kChannelCount, kChunkSamples) != 0) {
      m_reason = std::string("Sound is off: ") + Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    m_available = true;
    Mix_AllocateChannels(kMixerChannels);
    Mix_ChannelFinished(&OnChannelFinished);
    Mix_HookMusicFinished(&OnMusicFinished);
    bool decoder = false;
    for (int i = 0; i < Mix_GetNumMusicDecoders(); ++i) {
      const std::string name = Mix_GetMusicDecoder(i);
      if (name == "FLUIDSYNTH" || name == "TIMIDITY" || name == "NATIVEMIDI")
        decoder = true;
    }
    m_midi = decoder && (font_given || font_here);
    if (!m_midi)
      m_reason = "Music is off: no MIDI synthesiser or sound font";
  }

  static bool SDL_RWops_exists(const char* path) {
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (file == nullptr)
      return false;
    SDL_RWclose(file);
    return true;
  }

  bool m_available = false;
  bool m_midi = false;
  std::string m_reason;
  int m_next_channel = 0;
};

}  // namespace

bool AudioAvailable() {
  return AudioSystem::Get().available();
}
bool MidiAvailable() {
  return AudioSystem::Get().available() && AudioSystem::Get().midi();
}
std::string AudioUnavailableReason() {
  return AudioSystem::Get().reason();
}

struct MediaPlayer::Impl {
  SoundKind kind = SoundKind::Sample;
  std::vector<std::uint8_t> bytes;  // streamed music reads from here while it plays
  Mix_Chunk* chunk = nullptr;
  Mix_Music* music = nullptr;
  int channel = 0;
  unsigned serial = 0;          // number of the latest play started
  bool playing = false;         // started and neither ended, stopped nor closed
  bool paused = false;          // stopped part-way: Play goes on from here
  bool at_end = false;          // the last play reached its end
  bool notice_pending = false;  // the current play asked for a completion notice
  unsigned halts = 0;           // count of stops, closes and opens

  // Marks `player` as owning its channel or the music stream for the current play.
  void Register(MediaPlayer* player) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    Slot& slot = music != nullptr ? registry.music : registry.channels[channel];
    slot = Slot{player, serial};
  }

  // Forgets the slots of `player`; halting its sound then posts nothing.
  static void Unregister(MediaPlayer* player, int channel) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (registry.channels[channel].player == player)
      registry.channels[channel] = Slot{};
    if (registry.music.player == player)
      registry.music = Slot{};
  }

  // On the player's thread: play `serial` reached its end.
  static void Finished(MediaPlayer& player, unsigned serial) { player.Finished(serial); }

  // Another player took the one music stream: this one's music is over.
  static void LoseMusic(MediaPlayer& player) {
    Impl& impl = *player.m_impl;
    if (!impl.playing && !impl.paused)
      return;
    impl.playing = false;
    impl.paused = false;
    impl.at_end = false;
    player.PostNotice(NotifyResult::Aborted);
  }
};

namespace {

void PostFinished(const Slot& slot) {
  if (slot.player == nullptr)
    return;
  MediaPlayer* player = slot.player;
  const unsigned serial = slot.serial;
  // Queued to the player's own (UI) thread; dropped by Qt if the player is gone by then.
  QMetaObject::invokeMethod(
      player, [player, serial]() { MediaPlayer::Impl::Finished(*player, serial); },
      Qt::QueuedConnection);
}

std::vector<std::uint8_t> ReadSoundFile(const std::string& path) {
  try {
    return ReadMediaFile(path);
  } catch (const Error&) {
    // The audio library's own wording for a file it cannot open.
    throw Error("Couldn't open " + path);
  }
}

}  // namespace

MediaPlayer::MediaPlayer(QObject* parent) : QObject(parent), m_impl(std::make_unique<Impl>()) {
  m_impl->channel = AudioSystem::Get().NextChannel();
}

MediaPlayer::~MediaPlayer() {
  // No notice for a player that is going away.
  m_impl->notice_pending = false;
  CloseDevice();
}

void MediaPlayer::SetNotify(bool notify) {
  m_notify = notify;
  m_notify_once = true;
}

bool MediaPlayer::TakeNotifyRequest(bool default_request) {
  if (!m_notify_once)
    return default_request;
  m_notify_once = false;
  return m_notify;
}

void MediaPlayer::PostNotice(NotifyResult result) {
  if (!m_impl->notice_pending)
    return;
  m_impl->notice_pending = false;
  const unsigned halts = m_impl->halts;
  QMetaObject::invokeMethod(
      this,
      [this, result, halts]() {
        // An end that was still on its way when the player was stopped, closed or reopened
        // counts as aborted: after a stop nothing may start the music again.
        const bool overtaken = result == NotifyResult::Successful && halts != m_impl->halts;
        m_notify_value = overtaken ? NotifyResult::Aborted : result;
        if (OnNotify)
          OnNotify(*this);
      },
      Qt::QueuedConnection);
}

void MediaPlayer::Finished(unsigned serial) {
  Impl& impl = *m_impl;
  // A stale end (of a play that was stopped, closed or replaced since) changes nothing.
  if (!m_open || !impl.playing || serial != impl.serial)
    return;
  impl.playing = false;
  impl.at_end = true;
  Impl::Unregister(this, impl.channel);
  PostNotice(NotifyResult::Successful);
}

void MediaPlayer::Open() {
  if (m_open)
    CloseDevice();
  TakeNotifyRequest(false);
  Impl& impl = *m_impl;
  ++impl.halts;
  // The file is read and checked first, with or without sound output, so that a missing or
  // broken file reports the same text either way.
  std::vector<std::uint8_t> bytes = ReadSoundFile(m_file_name);
  CheckSoundHeader(bytes, m_file_name);
  impl.kind = SoundKindFor(m_file_name);
  AudioSystem& audio = AudioSystem::Get();
  if (audio.available() && impl.kind == SoundKind::Sample) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    impl.chunk = Mix_LoadWAV_RW(source, 1);
    if (impl.chunk == nullptr)
      throw Error(Mix_GetError());
  } else if (audio.available() && (impl.kind == SoundKind::Music || audio.midi())) {
    impl.bytes = std::move(bytes);
    SDL_RWops* source = SDL_RWFromConstMem(impl.bytes.data(), static_cast<int>(impl.bytes.size()));
    impl.music = Mix_LoadMUS_RW(source, 1);
    if (impl.music == nullptr) {
      impl.bytes.clear();
      throw Error(Mix_GetError());
    }
  }
  // Without sound output (or without a synthesiser for MIDI) the player opens silent.
  impl.playing = impl.paused = impl.at_end = false;
  m_open = true;
}

void MediaPlayer::Play() {
  if (!m_open)
    throw Error("No MCI device open");
  Impl& impl = *m_impl;
  const bool notify = TakeNotifyRequest(true);
  PostNotice(NotifyResult::Superseded);
  impl.notice_pending = notify;
  if (impl.at_end) {
    if (!m_auto_rewind) {
      // Playing from the end to the end is over at once.
      PostNotice(NotifyResult::Successful);
      return;
    }
    impl.at_end = false;
  }
  if (impl.playing)
    return;  // goes on from where it is, now with the new notice request
  if (impl.chunk == nullptr && impl.music == nullptr) {
    // Silent: the play never ends by itself, so a looping tune does not spin.
    impl.playing = true;
    return;
  }
  if (impl.paused) {
    impl.paused = false;
    impl.playing = true;
    impl.Register(this);
    if (impl.chunk != nullptr) {
      Mix_Resume(impl.channel);
    } else {
      Mix_ResumeMusic();
    }
    return;
  }
  ++impl.serial;
  if (impl.music != nullptr) {
    // One music stream for the process: whoever had it loses it.
    MediaPlayer* owner = nullptr;
    {
      Registry& registry = TheRegistry();
      std::lock_guard lock(registry.mutex);
      owner = registry.music.player;
      registry.music = Slot{};
    }
    if (owner != nullptr && owner != this)
      Impl::LoseMusic(*owner);
  }
  impl.Register(this);
  impl.playing = true;
  const int started = impl.chunk != nullptr ? Mix_PlayChannel(impl.channel, impl.chunk, 0)
                                            : Mix_PlayMusic(impl.music, 1);
  if (started >= 0 && impl.music != nullptr) {
    platform::MilestoneOnce("music-playing");
  }
  if (started < 0) {
    // A failed play is silent but for its notice.
    impl.playing = false;
    Impl::Unregister(this, impl.channel);
    PostNotice(NotifyResult::Failure);
  }
}

void MediaPlayer::Stop() {
  if (!m_open)
    throw Error("No MCI device open");
  TakeNotifyRequest(false);
  Impl& impl = *m_impl;
  ++impl.halts;
  PostNotice(NotifyResult::Aborted);
  if (!impl.playing)
    return;
  impl.playing = false;
  if (impl.chunk == nullptr && impl.music == nullptr)
    return;
  impl.paused = true;
  if (impl.chunk != nullptr) {
    Mix_Pause(impl.channel);
  } else {
    Mix_PauseMusic();
  }
}

void MediaPlayer::Close() {
  TakeNotifyRequest(false);
  CloseDevice();
}

void MediaPlayer::CloseDevice() {
  Impl& impl = *m_impl;
  ++impl.halts;
  PostNotice(NotifyResult::Aborted);
  Impl::Unregister(this, impl.channel);
  if (impl.chunk != nullptr) {
    Mix_HaltChannel(impl.channel);
    Mix_FreeChunk(impl.chunk);
    impl.chunk = nullptr;
  }
  if (impl.music != nullptr) {
    // Freeing the music that plays halts it; another player's music plays on.
    Mix_FreeMusic(impl.music);
    impl.music = nullptr;
  }
  impl.bytes.clear();
  impl.playing = impl.paused = impl.at_end = false;
  m_open = false;
}

}  // namespace tw::media
