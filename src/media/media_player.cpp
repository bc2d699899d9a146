#include "media/media_player.h"
#include "media/mixer_volume.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "base/error.h"
#include "media/audio_library.h"
#include "media/media_file.h"
#include "media/media_limits.h"
#include "media/sound_file_check.h"
#include "platform/files.h"
#include "platform/milestones.h"

namespace tw::media {
namespace {

constexpr int kChannelCount = 2;
constexpr int kChunkSamples = 2048;
// Each player gets a mixer channel of its own for samples; more players share them in turn.
constexpr int kMixerChannels = 16;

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
  // Players that exist: worker threads post to a player only while it is in here, under the
  // mutex, so that it cannot be destroyed in between.
  std::set<MediaPlayer*> alive;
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
  PostFinished(registry.channels[static_cast<std::size_t>(channel)]);
}

void OnMusicFinished() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  PostFinished(registry.music);
}

bool FileReadable(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr)
    return false;
  std::fclose(file);
  return true;
}

// Set once the audio system below has been set up.
std::atomic<bool> g_audio_started{false};

// The process's one audio output, opened on first use: the sound libraries are loaded then,
// not at program start.
class AudioSystem {
 public:
  static AudioSystem& Get() {
    static AudioSystem system;
    g_audio_started = true;
    return system;
  }

  bool available() const { return m_available; }
  bool midi() const { return m_midi; }
  const std::string& reason() const { return m_reason; }
  // The sound libraries; only when available().
  const AudioLibrary& lib() const { return *m_lib; }

 private:
  AudioSystem() {
    m_lib = LoadAudioLibrary(m_reason);
    if (m_lib == nullptr)
      return;
    const AudioLibrary& sdl = *m_lib;
    // The sound font is found without any setting by the user; an explicit SDL_SOUNDFONTS
    // still wins.
    const bool font_given = std::getenv("SDL_SOUNDFONTS") != nullptr;
    const bool font_here = FileReadable(kDefaultSoundFont);
    if (!font_given && font_here)
      sdl.SetSoundFonts(kDefaultSoundFont);
    // The program's own signal handling stays as it is.
    sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl.InitSubSystem(SDL_INIT_AUDIO) != 0) {
      m_reason = std::string("Sound is off: ") + sdl.GetError();
      return;
    }
    sdl.Init(MIX_INIT_MID | MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);
    if (sdl.OpenAudio(kSampleRate, AUDIO_S16SYS, kChannelCount, kChunkSamples) != 0) {
      m_reason = std::string("Sound is off: ") + sdl.GetError();
      sdl.QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    m_available = true;
    m_reason.clear();
    sdl.AllocateChannels(kMixerChannels);
    ApplyLoudnessToMixer(sdl);
    sdl.ChannelFinished(&OnChannelFinished);
    sdl.HookMusicFinished(&OnMusicFinished);
    bool decoder = false;
    for (int i = 0; i < sdl.GetNumMusicDecoders(); ++i) {
      const std::string name = sdl.GetMusicDecoder(i);
      if (name == "FLUIDSYNTH" || name == "TIMIDITY" || name == "NATIVEMIDI")
        decoder = true;
    }
    m_midi = decoder && (font_given || font_here);
    if (!m_midi)
      m_reason = "Music is off: no MIDI synthesiser or sound font";
  }

  const AudioLibrary* m_lib = nullptr;
  bool m_available = false;
  bool m_midi = false;
  std::string m_reason;
};

const AudioLibrary& Lib() {
  return AudioSystem::Get().lib();
}

// Channels are handed out without touching the audio system, so that creating a player costs
// nothing until it plays.
std::atomic<int> g_next_channel{0};

// Loads held back until the first window has been painted (UI thread only).
bool g_loads_held = false;
std::vector<QPointer<MediaPlayer>> g_waiting_loads;

}  // namespace

bool AudioStarted() {
  return g_audio_started;
}

bool AudioAvailable() {
  return AudioSystem::Get().available();
}
bool MidiAvailable() {
  return AudioSystem::Get().available() && AudioSystem::Get().midi();
}
std::string AudioUnavailableReason() {
  return AudioSystem::Get().reason();
}

// A sound's bytes and what the mixer made of them, shared between the player and the worker
// that decodes them: whoever lets go last frees the decoder. Streamed music reads from `bytes`
// while it plays.
struct SoundData {
  std::vector<std::uint8_t> bytes;
  SoundKind kind = SoundKind::Sample;
  Mix_Chunk* chunk = nullptr;
  Mix_Music* music = nullptr;
  std::string error;  // the decoder's text when it refused the file

  ~SoundData() {
    if (chunk != nullptr) {
      // Freeing a chunk halts the channels that play it.
      Lib().FreeChunk(chunk);
    }
    if (music != nullptr) {
      // Freeing the music that plays halts it; another player's music plays on.
      Lib().FreeMusic(music);
    }
  }
};

// What PrepareSound found: the failure Open would throw, or the sound's kind and what Open
// would have made of its bytes.
class PreparedSound {
 public:
  std::exception_ptr open_failure;
  SoundKind kind = SoundKind::Sample;
  // A sample: decoded (its chunk, or the decoder's text in `error`); null when Open would have
  // opened it silently. Music: its bytes, decoded when it is opened.
  std::shared_ptr<SoundData> data;
  // Whether Open would have decoded it in the background (music and wave files), so that
  // its end is told through OnLoaded.
  bool background = false;
};

struct MediaPlayer::Impl {
  SoundKind kind = SoundKind::Sample;
  std::shared_ptr<SoundData> sound;  // the open sound (with sound output)
  Mix_Chunk* chunk = nullptr;        // sound's sample, once decoded
  Mix_Music* music = nullptr;        // sound's music, once decoded
  int channel = 0;
  unsigned serial = 0;          // number of the latest play started
  bool playing = false;         // started and neither ended, stopped nor closed
  bool paused = false;          // stopped part-way: Play goes on from here
  bool at_end = false;          // the last play reached its end
  bool notice_pending = false;  // the current play asked for a completion notice
  unsigned halts = 0;           // count of stops, closes and opens
  bool loading = false;         // the sound is open but not decoded yet
  bool load_begun = false;      // its decoding has been handed to a worker
  unsigned load_ticket = 0;     // number of the latest load; older results are dropped

  // Marks `player` as owning its channel or the music stream for the current play.
  void Register(MediaPlayer* player) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    Slot& slot =
        music != nullptr ? registry.music : registry.channels[static_cast<std::size_t>(channel)];
    slot = Slot{player, serial};
  }

  // Forgets the slots of `player`; halting its sound then posts nothing.
  static void Unregister(MediaPlayer* player, int channel) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (registry.channels[static_cast<std::size_t>(channel)].player == player)
      registry.channels[static_cast<std::size_t>(channel)] = Slot{};
    if (registry.music.player == player)
      registry.music = Slot{};
  }

  // On the player's thread: play `serial` reached its end.
  static void Finished(MediaPlayer& player, unsigned serial) { player.Finished(serial); }
  static void Loaded(MediaPlayer& player, unsigned ticket) { player.SoundLoaded(ticket); }
  static void BeginLoad(MediaPlayer& player) { player.BeginLoad(); }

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

void HoldSoundLoads() {
  g_loads_held = true;
}

void ReleaseSoundLoads() {
  g_loads_held = false;
  std::vector<QPointer<MediaPlayer>> waiting;
  waiting.swap(g_waiting_loads);
  for (const QPointer<MediaPlayer>& player : waiting) {
    if (player != nullptr)
      MediaPlayer::Impl::BeginLoad(*player);
  }
}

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
  platform::RegularFileRead read = platform::TryReadRegularFile(path, kMaxMediaFileBytes);
  if (read.problem == platform::ReadProblem::None)
    return std::move(read.bytes);
  // The audio library's own wording for a file it cannot open; our own for our limits.
  if (read.problem == platform::ReadProblem::CannotOpen)
    throw Error("Couldn't open " + path);
  throw Error(platform::ReadProblemMessage(path, read, kMaxMediaFileBytes));
}

bool IsRiffWave(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

// Reads a wave file as the mixer will, without converting it: a file that the mixer would
// refuse fails here, with the library's text, while the open is still running.
void CheckWave(const std::vector<std::uint8_t>& bytes) {
  const AudioLibrary& sdl = Lib();
  SDL_AudioSpec format{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  SDL_RWops* source = sdl.RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (sdl.LoadWAVFile_RW(source, 1, &format, &buffer, &length) == nullptr)
    throw Error(sdl.GetError());
  sdl.FreeWAV(buffer);
}

// On a worker thread: opens the audio output if need be and decodes the sound: converts a
// sample to the output's format (resampling takes milliseconds) or prepares the music (for
// MIDI this loads the sound font, the slow part). Without sound output, or without a
// synthesiser for MIDI, nothing is decoded and the player plays silently.
void DecodeSound(SoundData& data) {
  AudioSystem& audio = AudioSystem::Get();
  if (!audio.available() || (data.kind == SoundKind::Midi && !audio.midi()))
    return;
  const AudioLibrary& sdl = audio.lib();
  SDL_RWops* source = sdl.RWFromConstMem(data.bytes.data(), static_cast<int>(data.bytes.size()));
  if (data.kind == SoundKind::Sample) {
    data.chunk = sdl.LoadWAV_RW(source, 1);
    if (data.chunk == nullptr)
      data.error = sdl.GetError();
    data.bytes = {};  // the chunk holds its own converted copy
  } else {
    // The mixer's music decoders (the MIDI synthesisers above all) keep state of their own
    // that two loads at once corrupt: a new music opened while the last still loads crashed
    // the player. Samples convert without it and need not wait behind a sound font.
    static std::mutex music_load_mutex;
    std::lock_guard lock(music_load_mutex);
    data.music = sdl.LoadMUS_RW(source, 1);
    if (data.music == nullptr)
      data.error = sdl.GetError();
  }
}

}  // namespace

std::shared_ptr<const PreparedSound> PrepareSound(const std::string& path) {
  auto prepared = std::make_shared<PreparedSound>();
  try {
    // Open's steps in Open's order, so that the same file fails with the same text.
    std::vector<std::uint8_t> bytes = ReadSoundFile(path);
    CheckSoundHeader(bytes, path);
    prepared->kind = SoundKindFor(path);
    if (prepared->kind != SoundKind::Sample) {
      prepared->background = true;
      prepared->data = std::make_shared<SoundData>();
      prepared->data->bytes = std::move(bytes);
      prepared->data->kind = prepared->kind;
      return prepared;
    }
    AudioSystem& audio = AudioSystem::Get();
    if (!audio.available()) {
      return prepared;  // opened silent
    }
    prepared->data = std::make_shared<SoundData>();
    if (IsRiffWave(bytes)) {
      CheckWave(bytes);
      prepared->background = true;
      prepared->data->bytes = std::move(bytes);
      DecodeSound(*prepared->data);
    } else {
      SDL_RWops* source = Lib().RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
      prepared->data->chunk = Lib().LoadWAV_RW(source, 1);
      if (prepared->data->chunk == nullptr)
        throw Error(Lib().GetError());
    }
  } catch (...) {
    prepared->open_failure = std::current_exception();
    prepared->data.reset();
  }
  return prepared;
}

std::size_t PreparedSoundBytes(const PreparedSound& sound) {
  std::size_t bytes = sizeof(PreparedSound);
  if (sound.data != nullptr) {
    bytes += sizeof(SoundData) + sound.data->bytes.size() + sound.data->error.size();
    if (sound.data->chunk != nullptr)
      bytes += sound.data->chunk->alen;
  }
  return bytes;
}

MediaPlayer::MediaPlayer(QObject* parent) : QObject(parent), m_impl(std::make_unique<Impl>()) {
  m_impl->channel = g_next_channel.fetch_add(1) % kMixerChannels;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.alive.insert(this);
}

MediaPlayer::~MediaPlayer() {
  {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.alive.erase(this);
  }
  // No notice for a player that is going away.
  m_impl->notice_pending = false;
  CloseDevice();
}

bool MediaPlayer::IsLoading() const {
  return m_impl->loading;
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
  // Samples other than wave files are decoded at once; wave files are checked now and
  // converted on a worker, and music is decoded there.
  bool in_background = impl.kind != SoundKind::Sample;
  if (impl.kind == SoundKind::Sample) {
    AudioSystem& audio = AudioSystem::Get();
    if (audio.available() && IsRiffWave(bytes)) {
      CheckWave(bytes);
      in_background = true;
    } else if (audio.available()) {
      SDL_RWops* source = Lib().RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
      Mix_Chunk* chunk = Lib().LoadWAV_RW(source, 1);
      if (chunk == nullptr)
        throw Error(Lib().GetError());
      impl.sound = std::make_shared<SoundData>();
      impl.sound->chunk = chunk;
      impl.chunk = chunk;
    }
  }
  if (in_background) {
    impl.sound = std::make_shared<SoundData>();
    impl.sound->bytes = std::move(bytes);
    impl.sound->kind = impl.kind;
  }
  // Without sound output (or without a synthesiser for MIDI) the player opens silent.
  impl.playing = impl.paused = impl.at_end = false;
  m_open = true;
  if (in_background)
    StartLoad(/*decoded=*/false);
}

void MediaPlayer::OpenPrepared(const std::shared_ptr<const PreparedSound>& sound) {
  if (m_open)
    CloseDevice();
  TakeNotifyRequest(false);
  Impl& impl = *m_impl;
  ++impl.halts;
  if (sound->open_failure)
    std::rethrow_exception(sound->open_failure);
  impl.kind = sound->kind;
  if (sound->data != nullptr && sound->kind != SoundKind::Sample) {
    // Music streams from bytes of its own, which its decoder reads while it plays.
    impl.sound = std::make_shared<SoundData>();
    impl.sound->bytes = sound->data->bytes;
    impl.sound->kind = impl.kind;
  } else {
    impl.sound = sound->data;
    if (!sound->background && impl.sound != nullptr)
      impl.chunk = impl.sound->chunk;
  }
  impl.playing = impl.paused = impl.at_end = false;
  m_open = true;
  if (sound->background)
    StartLoad(/*decoded=*/sound->kind == SoundKind::Sample);
}

void MediaPlayer::StartLoad(bool decoded) {
  Impl& impl = *m_impl;
  impl.loading = true;
  impl.load_begun = false;
  ++impl.load_ticket;
  if (decoded) {
    // Converted already: the load ends as a background one would, on the next turn.
    impl.load_begun = true;
    const unsigned ticket = impl.load_ticket;
    QMetaObject::invokeMethod(
        this, [this, ticket] { SoundLoaded(ticket); }, Qt::QueuedConnection);
    return;
  }
  if (g_loads_held) {
    g_waiting_loads.emplace_back(this);
  } else {
    BeginLoad();
  }
}

void MediaPlayer::BeginLoad() {
  Impl& impl = *m_impl;
  if (!m_open || !impl.loading || impl.load_begun)
    return;
  impl.load_begun = true;
  std::shared_ptr<SoundData> data = impl.sound;
  const unsigned ticket = impl.load_ticket;
  MediaPlayer* player = this;
  QThreadPool::globalInstance()->start([data, ticket, player] {
    DecodeSound(*data);
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (registry.alive.count(player) == 0)
      return;
    // The result travels with the call; a player that is gone by then never sees it.
    QMetaObject::invokeMethod(
        player, [player, ticket, data] { MediaPlayer::Impl::Loaded(*player, ticket); },
        Qt::QueuedConnection);
  });
}

void MediaPlayer::SoundLoaded(unsigned ticket) {
  Impl& impl = *m_impl;
  // A load overtaken by Open, Close or a newer load changes nothing.
  if (!m_open || !impl.loading || ticket != impl.load_ticket)
    return;
  impl.loading = false;
  const std::string error = impl.sound->error;
  if (!error.empty()) {
    // As an Open that failed: the player is closed; a play that waited for it did not start.
    PostNotice(NotifyResult::Failure);
    CloseDevice();
  } else {
    impl.chunk = impl.sound->chunk;
    impl.music = impl.sound->music;
    if (impl.playing) {
      // A Play came while the sound was loading: it starts now.
      impl.playing = false;
      if (impl.chunk != nullptr || impl.music != nullptr) {
        StartFromBeginning();
      } else {
        impl.playing = true;  // silent
      }
    }
  }
  if (OnLoaded)
    OnLoaded(*this, error);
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
  if (impl.loading || (impl.chunk == nullptr && impl.music == nullptr)) {
    // Still loading: it starts when the music is ready. Silent: the play never ends by
    // itself, so a looping tune does not spin.
    impl.playing = true;
    return;
  }
  if (impl.paused) {
    impl.paused = false;
    impl.playing = true;
    impl.Register(this);
    if (impl.chunk != nullptr) {
      Lib().Resume(impl.channel);
    } else {
      Lib().ResumeMusic();
    }
    return;
  }
  StartFromBeginning();
}

void MediaPlayer::StartFromBeginning() {
  Impl& impl = *m_impl;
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
  const int started = impl.chunk != nullptr ? Lib().PlayChannel(impl.channel, impl.chunk, 0)
                                            : Lib().PlayMusic(impl.music, 1);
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
    return;  // silent, or still loading: a later Play starts from the beginning
  impl.paused = true;
  if (impl.chunk != nullptr) {
    Lib().Pause(impl.channel);
  } else {
    Lib().PauseMusic();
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
  if (impl.chunk != nullptr)
    Lib().HaltChannel(impl.channel);
  // The decoder goes with the last holder of the sound: now, or when a load still running
  // for it ends.
  impl.chunk = nullptr;
  impl.music = nullptr;
  impl.sound.reset();
  impl.loading = false;
  impl.load_begun = false;
  ++impl.load_ticket;
  impl.playing = impl.paused = impl.at_end = false;
  m_open = false;
}

}  // namespace tw::media
