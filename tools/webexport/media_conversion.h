#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "media/metafile_client.h"
#include "webexport/child_program.h"
#include "webexport/media_catalogue.h"
#include "webexport/midi_music.h"

namespace tw::webexport {

// What converts the media that browsers cannot show: the metafile sandbox and the programs
// that synthesise and encode music.
struct Converters {
  media::MetafileClient& metafiles;
  std::string sound_font;
  ProgramLimits limits;
};

// A medium as the page gets it.
struct BrowserMedium {
  std::vector<std::uint8_t> bytes;
  std::string extension;  // of the file the page loads: "png", "jpg", "ogg", "wav", ...
  std::optional<RenderedMusic> music;  // MIDI: where it loops (the bytes are its Ogg Vorbis)
};

// What became of a medium: the file for the page, or the message the player shows when it
// loads the medium (`failure`), which the page then shows in the same place. Either way
// `note` says, for the author, why the page does not get the medium as it is ("" when it
// does, also after a conversion).
struct Conversion {
  std::optional<BrowserMedium> medium;
  std::string failure;
  std::string note;
};

// Converts the medium `found` (the game writes it as `written`, which decides how the player
// shows it) for the page: WMF and EMF pictures become PNG through the metafile sandbox, MIDI
// music Ogg Vorbis, wave files that browsers may not play (ADPCM and the like) plain PCM;
// JPEG, BMP, ICO and GIF pictures, icons, the other music that browsers play, the skin archive
// and the readme are taken as they are. The player's limits hold: no file over
// media::kMaxMediaFileBytes is read (the readme is cut as the player cuts it). Never throws
// but std::bad_alloc.
Conversion ConvertMedium(MediaRole role, const std::string& written, const FoundMedium& found,
                         Converters& converters);

}  // namespace tw::webexport
