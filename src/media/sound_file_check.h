#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tw::media {

// The General MIDI sound font that music is synthesised with unless SDL_SOUNDFONTS names
// another (Debian's timgm6mb-soundfont), and the rate it is played at.
inline constexpr char kDefaultSoundFont[] = "/usr/share/sounds/sf2/TimGM6mb.sf2";
inline constexpr int kSampleRate = 44100;

// How a sound file is played: whole in memory on a mixer channel, or streamed as music.
enum class SoundKind { Sample, Music, Midi };

// The kind for a file name, chosen by its extension without regard to case: MIDI files
// (mid, midi, rmi, kar), other music streams (mp3, ogg, oga, opus, flac, mod, xm, s3m, it),
// and samples for everything else (wav, voc, aiff, ...).
SoundKind SoundKindFor(const std::string& path);

// A light check of a sound file's header that needs no audio output: WAV files must be RIFF
// WAVE, MIDI files a standard MIDI file (or one wrapped in RIFF RMID), any file non-empty.
// Throws tw::Error "Unrecognized audio format" when the check fails.
void CheckSoundHeader(std::span<const std::uint8_t> bytes, const std::string& path);

}  // namespace tw::media
