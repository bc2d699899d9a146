/*
 * Writes the web export of one game into an ExportFolder. ExportWeb creates the folder, runs an
 * Exporter, sorts the findings by line and commits the folder only if Run returns. Exporter::Run
 * deciphers the game, copies the page files and writes the gzipped script. It then converts each
 * named medium, keeping the converted skin archive. Next it exports the skin and its fonts, and
 * last writes game.json, which ties the media, layout and fonts together.
 */
#include "webexport/web_export.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "base/error.h"
#include "engine/file_limits.h"
#include "engine/game_rules.h"
#include "engine/game_script.h"
#include "formats/cipher.h"
#include "formats/ini_file.h"
#include "formats/text.h"
#include "formats/win1250.h"
#include "media/metafile_client.h"
#include "media/metafile_limits.h"
#include "platform/files.h"
#include "resources/default_skin.h"
#include "webexport/export_folder.h"
#include "webexport/font_export.h"
#include "webexport/json_text.h"
#include "webexport/media_catalogue.h"
#include "webexport/media_conversion.h"
#include "webexport/skin_export.h"

namespace tw::webexport {
namespace {

namespace keys = engine::keys;

// Where the page keeps the game in the engine's file system; media lie beside it.
constexpr char kGameFolder[] = "/game/";

// A single deflate call with Z_FINISH is enough because the output is sized by deflateBound. Any
// result other than Z_STREAM_END is reported as an Error.
std::vector<std::uint8_t> Gzip(std::span<const std::uint8_t> bytes) {
  z_stream stream{};
  // 15 window bits, plus 16 for the gzip wrapper that browsers' DecompressionStream takes.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    throw Error("Out of memory");
  }
  std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  // total_out is the number of bytes actually produced; it is read before deflateEnd frees the
  // stream.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END)
    throw Error("Out of memory");
  return out;
}

// `name` with only the letters, digits, "-" and "_" of its ASCII part, at most 40 of them.
std::string SafeStem(const std::string& name) {
  // In the default C locale, bytes of 0x80 and above fail isalnum and are dropped; kept letters
  // are lowercased. Stem "My Game" gives "mygame".
  std::string stem;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '_')
      stem += static_cast<char>(std::tolower(byte));
    // Stops at 40 kept characters, not 40 characters read.
    if (stem.size() == 40)
      break;
  }
  return stem.empty() ? "file" : stem;
}

// The last part of a name, without its extension.
std::string Stem(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  const std::size_t dot = last.find_last_of('.');
  // A leading dot is not an extension: ".hidden" stays whole, and "a.b.c" gives "a.b".
  return dot == std::string::npos || dot == 0 ? last : last.substr(0, dot);
}

// A name or message for the author and the page: UTF-8 as it is, else taken as Windows-1250.
std::string DisplayText(const std::string& text) {
  return formats::IsValidUtf8(text) ? text : formats::Win1250ToUtf8(text);
}

// Gives the role name written in each medium's entry; a value outside the listed cases falls back
// to "picture".
std::string_view RoleName(MediaRole role) {
  switch (role) {
    case MediaRole::kPicture:
      return "picture";
    case MediaRole::kSound:
      return "sound";
    case MediaRole::kMusic:
      return "music";
    case MediaRole::kIcon:
      return "icon";
    case MediaRole::kSkin:
      return "skin";
    case MediaRole::kReadme:
      return "readme";
  }
  return "picture";
}

class Exporter {
 public:
  // m_game_path and m_options are references, so the caller's string and options must outlive the
  // Exporter.
  Exporter(const std::string& game_path, const WebExportOptions& options, ExportFolder& folder)
      : m_game_path(game_path),
        m_directory(tool::GameDirectory(game_path)),
        m_options(options),
        m_folder(folder),
        m_metafiles(options.metafile_helper, media::kMetafileTimeLimit) {}

  std::vector<tool::Finding> Run() {
    engine::GameScript script = engine::ReadEncipheredGame(m_game_path);
    formats::IniFile game;
    game.SetText(script.plain);
    // What the player refuses as no game, the export refuses too.
    if (game.FindSection(keys::kHeader) == nullptr && game.FindSection(keys::kStartNode) == nullptr)
      throw formats::CipherError();
    for (const char* name : kPageFiles) {
      m_folder.Write(name, ReadPageFile(name));
    }
    m_folder.Write("game/script.gz", Gzip(script.plain));

    std::string files;
    std::vector<std::uint8_t> skin_archive;
    // Each non-empty entry is joined with ",\n  ", giving one entry per line in game.json.
    for (const NamedMedium& medium : NamedMedia(game)) {
      std::string entry = Medium(medium, skin_archive);
      if (!entry.empty())
        files += (files.empty() ? "" : ",\n  ") + entry;
    }
    // With no skin medium converted, the built-in skin archive is exported instead.
    if (skin_archive.empty()) {
      const auto builtin = DefaultSkinArchive();
      skin_archive.assign(builtin.begin(), builtin.end());
    }
    ExportedSkin skin = ExportSkin(skin_archive, "skin/");
    if (!skin.note.empty())
      Report(m_skin_line, "skin: the player cannot open the game with it: " + skin.note);
    for (const auto& [name, bytes] : skin.files)
      m_folder.Write(name, bytes);
    // The fonts of the window's own texts and of those the skin gives a font.
    std::vector<std::string> families{kWindowFontFamily};
    families.insert(families.end(), skin.font_families.begin(), skin.font_families.end());
    ExportedFonts fonts = ExportFonts(families, "fonts/");
    for (const std::string& note : fonts.notes)
      Report(m_skin_line, note);
    for (const auto& [name, bytes] : fonts.files)
      m_folder.Write(name, bytes);

    const std::string file_name = std::filesystem::path(m_game_path).filename().string();
    // The page's path for the game is the folder, the safe stem and ".mud", e.g.
    // "/game/mygame.mud".
    std::string json = "{\"format\":1,\n \"game\":{\"name\":" + JsonString(DisplayText(file_name)) +
                       ",\"path\":" + JsonString(kGameFolder + SafeStem(Stem(file_name)) + ".mud") +
                       ",\"sha256\":" + JsonString(script.sha256) +
                       ",\"script\":\"game/script.gz\"},\n \"folder\":" + JsonString(kGameFolder) +
                       ",\n \"layout\":" + skin.layout_json + ",\n \"fonts\":" + fonts.json +
                       ",\n \"files\":[\n  " + files + "]}\n";
    m_folder.Write(kGameJson, json);
    return std::move(m_findings);
  }

 private:
  std::vector<std::uint8_t> ReadPageFile(const char* name) const {
    const std::string path = m_options.engine_folder + "/" + name;
    if (!platform::FileExists(path)) {
      throw Error("The web page's file \"" + path +
                  "\" is missing: build it with scripts/build-web.sh, or name the folder that "
                  "holds it with --engine");
    }
    // Page files are read under the same size limit as game files.
    return platform::ReadWholeFile(path, engine::kMaxGameFileBytes);
  }

  void Report(std::optional<std::size_t> line, std::string message) {
    m_findings.push_back(
        tool::Finding{line.value_or(0) + 1, tool::Severity::kWarning, std::move(message)});
  }

  // The page's entry of one medium (JSON), or "" when the page gets nothing of it.
  std::string Medium(const NamedMedium& medium, std::vector<std::uint8_t>& skin_archive) {
    const std::string named = medium.what + " \"" + formats::Win1250ToUtf8(medium.written) + "\"";
    // Recorded before the lookup, so even a refused or missing skin gives the skin notes their
    // line.
    if (medium.role == MediaRole::kSkin)
      m_skin_line = medium.line;
    const MediumLookup lookup = FindMedium(m_directory, medium.written);
    // A refusal is checked before existence and reported on its own.
    if (!lookup.refusal.empty()) {
      Report(medium.line, named + ": not exported: " + lookup.refusal +
                              "; the page takes it for a missing file");
      return {};
    }
    if (!lookup.found) {
      // A missing readme is left out without a warning.
      if (medium.role != MediaRole::kReadme)
        Report(medium.line, named + ": not exported: the file does not exist");
      return {};
    }
    const Conversion conversion =
        ConvertMedium(medium.role, medium.written, *lookup.found, m_converters);
    if (!conversion.note.empty())
      Report(medium.line, named + ": " + DisplayText(conversion.note));
    std::string entry = "{\"role\":" + JsonString(RoleName(medium.role)) +
                        ",\"fs\":" + JsonString(lookup.found->relative);
    if (conversion.medium) {
      const BrowserMedium& browser = *conversion.medium;
      // The counter rises before use, so names start at 1 and stay distinct even for equal stems,
      // e.g. "media/1-forest.png".
      const std::string name = "media/" + std::to_string(++m_count) + "-" +
                               SafeStem(Stem(lookup.found->relative)) + "." + browser.extension;
      m_folder.Write(name, browser.bytes);
      entry += ",\"url\":" + JsonString(name);
      if (browser.music) {
        entry += ",\"loopFrames\":" + std::to_string(browser.music->loop_frames) +
                 ",\"rate\":" + std::to_string(browser.music->rate);
      }
      // A later converted skin medium replaces an earlier one's bytes.
      if (medium.role == MediaRole::kSkin)
        skin_archive = browser.bytes;
    }
    // A failure can come with or without a converted file; the entry carries it either way.
    if (!conversion.failure.empty())
      entry += ",\"failure\":" + JsonString(DisplayText(conversion.failure));
    return entry + "}";
  }

  const std::string& m_game_path;
  const std::string m_directory;
  const WebExportOptions& m_options;
  ExportFolder& m_folder;
  media::MetafileClient m_metafiles;
  // Declared after m_metafiles, so it is built from a client that already exists.
  Converters m_converters{m_metafiles, m_options.sound_font, m_options.limits};
  std::vector<tool::Finding> m_findings;
  std::optional<std::size_t> m_skin_line;
  int m_count = 0;
};

}  // namespace

std::vector<tool::Finding> ExportWeb(const std::string& game_path, const std::string& output,
                                     const WebExportOptions& options) {
  ExportFolder folder(output);
  std::vector<tool::Finding> findings = Exporter(game_path, options, folder).Run();
  // Stable sorting keeps findings on the same line in the order they were reported.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const tool::Finding& a, const tool::Finding& b) { return a.line < b.line; });
  // Reached only after Run returns; if Run throws, Commit is never called.
  folder.Commit();
  return findings;
}

}  // namespace tw::webexport
