#pragma once

#include <QObject>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace tw::media {

// What the last completion notice of a player said.
enum class NotifyResult { None, Successful, Superseded, Aborted, Failure };

// True when the sound output could be opened; when false, players still open and check files
// but play nothing. Loads the sound libraries and initialises the audio system on first call
// (from any thread; nothing does so before sound is first needed).
bool AudioAvailable();
// True when MIDI music can be heard: sound output and a General MIDI sound font.
bool MidiAvailable();
// Whether the audio system has been set up (by AudioAvailable or a player), without setting
// it up: its threads take the priority of the thread that sets it up.
bool AudioStarted();
// One line saying why sound or music is off, for the banner; empty when both work.
std::string AudioUnavailableReason();

// While held, sounds and music that players open wait before they are decoded: the program
// holds them from its start until its first window has been painted, so that the first picture
// never shares the processor with a sound font. Releasing starts the waiting loads. UI thread
// only.
void HoldSoundLoads();
void ReleaseSoundLoads();

// A sound read, checked and decoded ahead of its Open (see MediaPlayer::OpenPrepared): what
// Open and its background decoding would do with the file, their failures included.
class PreparedSound;

// Reads, checks and decodes the sound file at `path` as Open would (a sample converted to the
// output's format; music is only read and checked, its decoder made when it is opened). Never
// throws: a failure is kept and met again by OpenPrepared. Any thread; the audio output is
// opened on first use, as by AudioAvailable.
std::shared_ptr<const PreparedSound> PrepareSound(const std::string& path);
// The memory a prepared sound holds, in bytes.
std::size_t PreparedSoundBytes(const PreparedSound& sound);

// A small media-control player: one file open at a time, played asynchronously, with a
// completion notice delivered on the thread the player lives in (the UI thread). The device
// is chosen by the file's extension: sampled sound (WAV, VOC, ...) plays on a mixer channel,
// MIDI and other music through the mixer's music stream. Music (with its sound font) and wave
// files (converted to the output's rate) are decoded on a worker thread after Open; a Play
// before that has finished starts the sound then.
class MediaPlayer : public QObject {
  Q_OBJECT

 public:
  explicit MediaPlayer(QObject* parent = nullptr);
  ~MediaPlayer() override;

  // The media file that the next Open opens.
  const std::string& FileName() const { return m_file_name; }
  void SetFileName(const std::string& file_name) { m_file_name = file_name; }

  // When on (the default), Play of a sound that stands at its end starts from the beginning.
  void SetAutoRewind(bool auto_rewind) { m_auto_rewind = auto_rewind; }

  // Sets Notify and the one-shot flag: the next command asks for a completion notice exactly
  // when `notify` is true. Without the flag, Play always asks for one and other commands never.
  void SetNotify(bool notify);

  // Closes what was open, then opens FileName. Throws tw::Error with the audio library's text
  // when the file cannot be opened; the player then stays closed. The file is read and its
  // header checked even without sound output, so a missing or broken file fails the same way.
  // Music and wave files are then decoded in the background (IsLoading): when the decoder
  // refuses one, the player closes, a pending play is notified as Failure and OnLoaded gets the
  // library's text.
  void Open();
  // Open, for a sound that PrepareSound has prepared from FileName: the same failures, thrown
  // or reported through OnLoaded as Open's, without reading or converting the file again. A
  // sample may be shared with other players and caches; it stays until the last lets go.
  void OpenPrepared(const std::shared_ptr<const PreparedSound>& sound);
  // Plays from the current position (from the start when AutoRewind and at the end). Throws
  // "No MCI device open" when nothing is open; a failed start is silent.
  void Play();
  // Stops playback, keeping the position; a pending notice arrives as Aborted. The stop itself
  // is never notified (it consumes the one-shot flag), so it cannot lead to a new play.
  // Throws "No MCI device open" when nothing is open.
  void Stop();
  // Closes the open file (nothing when none is open); a pending notice arrives as Aborted.
  void Close();

  bool IsOpen() const { return m_open; }
  // True from the Open of music or a wave file until its background decoding has finished.
  bool IsLoading() const;
  // The result of the last completion notice.
  NotifyResult NotifyValue() const { return m_notify_value; }

  // Called on the UI thread for every completion notice, after NotifyValue is set. A play is
  // notified once: Successful at its natural end, Superseded by a later Play, Aborted by Stop,
  // Close or Open, Failure when it could not start.
  std::function<void(MediaPlayer&)> OnNotify;
  // Called on the UI thread when the background decoding of the sound that is open has ended:
  // `error` is empty when it can be played (or the player is silent), else the decoder's text
  // (the player is then closed). Not called for loads overtaken by Open, Close or destruction.
  std::function<void(MediaPlayer&, const std::string& error)> OnLoaded;

  struct Impl;

 private:
  // Taken by every command: whether it asks for a completion notice.
  bool TakeNotifyRequest(bool default_request);
  // Posts a notice for the pending play (if any) to this player's thread.
  void PostNotice(NotifyResult result);
  // The end of play number `serial`, reported from the audio thread.
  void Finished(unsigned serial);
  void CloseDevice();
  // Starts the current play from the beginning of what is loaded.
  void StartFromBeginning();
  // Hands the open sound to a worker thread for decoding.
  void BeginLoad();
  // Marks the open sound as loading and starts its load: on a worker, or, when `decoded`,
  // straight to its end on this thread's next turn.
  void StartLoad(bool decoded);
  // On the UI thread: the background load number `ticket` has ended.
  void SoundLoaded(unsigned ticket);

  std::string m_file_name;
  bool m_auto_rewind = true;
  bool m_notify = false;
  bool m_notify_once = false;
  bool m_open = false;
  NotifyResult m_notify_value = NotifyResult::None;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace tw::media
