/*
 * Reads a found medium within the player's limits and turns it into what a browser can load.
 * ConvertMedium reads the bytes and dispatches on the role: pictures by the written name, sounds
 * and music by their kind, and the rest unchanged. Every outcome is a Conversion, holding either a
 * medium or a failure the player would show too, with a note for the author. The helpers' Errors
 * are caught into the Conversion.
 */
#include "webexport/media_conversion.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/error.h"
#include "engine/file_limits.h"
#include "engine/picture_format.h"
#include "media/media_limits.h"
#include "media/metafile_check.h"
#include "media/sound_file_check.h"
#include "platform/files.h"
#include "webexport/png.h"
#include "webexport/wave_decoder.h"

namespace tw::webexport {
namespace {

// What the player reads of a medium at most, and how it treats a longer file. Failures name
// the file by its name in the game's folder, as the page's engine knows it.
std::vector<std::uint8_t> ReadMedium(MediaRole role, const FoundMedium& found) {
  // Media get the player's media limit, and a longer file is refused; a skin has its own limit,
  // and the readme is cut at its limit instead of refused.
  std::size_t limit = media::kMaxMediaFileBytes;
  platform::Oversize oversize = platform::Oversize::Refuse;
  if (role == MediaRole::kSkin) {
    limit = engine::kMaxSkinFileBytes;
  } else if (role == MediaRole::kReadme) {
    limit = engine::kMaxReadmeBytes;
    oversize = platform::Oversize::KeepStart;
  }
  platform::RegularFileRead read = platform::TryReadRegularFile(found.path, limit, oversize);
  if (read.problem == platform::ReadProblem::CannotOpen)
    throw Error("Cannot open file \"" + found.relative + "\". " + std::strerror(read.error));
  if (read.problem != platform::ReadProblem::None)
    throw Error(platform::ReadProblemMessage(found.relative, read, limit));
  return std::move(read.bytes);
}

// engine::PictureExtension's result in lower case, so "Tune.MP3" compares as "mp3" below.
std::string LowerExtension(const std::string& name) {
  std::string extension = engine::PictureExtension(name);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

Conversion Taken(std::vector<std::uint8_t> bytes, std::string extension) {
  return {BrowserMedium{std::move(bytes), std::move(extension), std::nullopt}, {}, {}};
}

// A failure that the player shows as well; the page shows the same message.
Conversion PlayerFailure(const std::string& message) {
  return {std::nullopt, message, "the player fails to load it too: " + message};
}

Conversion Metafile(const std::vector<std::uint8_t>& bytes, Converters& converters) {
  std::vector<std::uint8_t> pixels;
  const media::MetafileAnswer answer = converters.metafiles.Run(
      media::StartsAsEmf(bytes) ? media::MetafileKind::Emf : media::MetafileKind::Wmf, bytes,
      [&pixels](int width, int height) {
        pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        return std::span<std::uint8_t>(pixels);
      });
  if (answer.outcome == media::MetafileOutcome::kDecoded)
    return Taken(EncodePremultipliedArgb(answer.width, answer.height, pixels), "png");
  // A helper that did not start is not the game's fault: the page shows the player's
  // invalid-metafile text, and the note names the helper.
  if (answer.outcome == media::MetafileOutcome::kNoHelper) {
    return {std::nullopt, media::kMetafileInvalidText,
            "the metafile decoder (talewright-metafile-helper) could not be started"};
  }
  return PlayerFailure(media::kMetafileInvalidText);
}

Conversion Picture(const std::string& written, std::vector<std::uint8_t> bytes,
                   Converters& converters) {
  // An animation name is taken as GIF before its extension is looked at.
  if (engine::IsAnimationName(written))
    return Taken(std::move(bytes), "gif");
  // An Error from the format lookup or from the metafile path becomes the failure the player
  // shows.
  try {
    switch (engine::PictureFormatFor(engine::PictureExtension(written))) {
      case engine::PictureFormat::Wmf:
      case engine::PictureFormat::Emf:
        return Metafile(bytes, converters);
      case engine::PictureFormat::Bitmap:
        return Taken(std::move(bytes), "bmp");
      case engine::PictureFormat::Icon:
        return Taken(std::move(bytes), "ico");
      case engine::PictureFormat::Jpeg:
        return Taken(std::move(bytes), "jpg");
      case engine::PictureFormat::Gif:
        return Taken(std::move(bytes), "gif");
    }
  } catch (const Error& e) {
    return PlayerFailure(e.what());
  }
  return PlayerFailure("Unknown picture file extension");
}

Conversion Sound(const std::string& path, const std::vector<std::uint8_t>& bytes,
                 Converters& converters) {
  try {
    // The header check runs first, so a file the player rejects fails the same way before any
    // conversion.
    media::CheckSoundHeader(bytes, path);
  } catch (const Error& e) {
    return PlayerFailure(e.what());
  }
  const std::string extension = LowerExtension(path);
  switch (media::SoundKindFor(path)) {
    case media::SoundKind::Midi:
      try {
        // A rendering error leaves no medium but no player failure either, only the note, since
        // the player itself would play the tune.
        RenderedMusic music = RenderMidi(bytes, converters.sound_font, converters.limits);
        std::vector<std::uint8_t> ogg = std::move(music.ogg);
        // The Ogg bytes are moved out before `music` is moved into the medium, so they are not
        // held twice.
        return {BrowserMedium{std::move(ogg), "ogg", std::move(music)}, {}, {}};
      } catch (const Error& e) {
        return {std::nullopt, {}, std::string("the music could not be converted: ") + e.what()};
      }
    case media::SoundKind::Music:
      if (extension == "mp3" || extension == "ogg" || extension == "oga" || extension == "opus" ||
          extension == "flac") {
        return Taken(bytes, extension);
      }
      return {std::nullopt, {}, "browsers do not play ." + extension + " music"};
    case media::SoundKind::Sample:
      break;
  }
  // Samples other than .wav are dropped with a note; .wav ones are rewritten as plain PCM.
  if (extension != "wav")
    return {std::nullopt, {}, "browsers do not play ." + extension + " sounds"};
  try {
    return Taken(PlainWave(bytes), "wav");
  } catch (const Error& e) {
    return PlayerFailure(e.what());
  }
}

}  // namespace

Conversion ConvertMedium(MediaRole role, const std::string& written, const FoundMedium& found,
                         Converters& converters) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = ReadMedium(role, found);
  } catch (const Error& e) {
    // A read error is both the player's failure and the author's note.
    return {std::nullopt, e.what(), e.what()};
  }
  switch (role) {
    case MediaRole::kPicture:
      return Picture(written, std::move(bytes), converters);
    case MediaRole::kSound:
    case MediaRole::kMusic:
      // Sounds are checked and classed by their name inside the folder, not as the script writes
      // it.
      return Sound(found.relative, bytes, converters);
    case MediaRole::kIcon:
      return Taken(std::move(bytes), "ico");
    case MediaRole::kSkin:
      return Taken(std::move(bytes), "ski");
    case MediaRole::kReadme:
      return Taken(std::move(bytes), "txt");
  }
  return {};
}

}  // namespace tw::webexport
