// talewright-tool skin-unpack/skin-pack: read the skin file out of a skin archive exactly as
// the player would, and build a skin archive that the player reads.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "base/error.h"
#include "command.h"
#include "formats/zip_reader.h"
#include "formats/zip_writer.h"
#include "toolcore/tool_files.h"

namespace tw::tool {
namespace {

constexpr std::string_view kPlainOption = "--plain";

int SkinUnpack(const std::vector<std::string>& all_args) {
  const std::vector<std::string> args =
      ParseArguments(all_args, {}, OtherDashed::kOperand).operands;
  if (args.empty() || args.size() > 2) {
    throw UsageError{"expected an archive and at most one output file"};
  }
  const std::string member(tw::formats::kSkinMemberName);
  tw::formats::ZipReader reader;
  // A file that is no archive fails here, as it would stop the player's game load.
  reader.Open(ReadInput(args[0]));
  std::vector<std::uint8_t> skin;
  if (!reader.HasMember(member)) {
    std::fprintf(stderr, "note: the archive has no %s member\n", member.c_str());
  } else {
    try {
      reader.ExtractMemberOrThrow(member, skin);
    } catch (const tw::formats::ArchiveError& e) {
      // The player stays silent and uses whatever was extracted; say why for the author.
      std::fprintf(stderr, "note: %s could not be extracted: %s\n", member.c_str(),
                   tw::ErrorReportText(e.what()).c_str());
    }
  }
  if (args.size() == 2) {
    WriteOutput(args[1], skin);
  } else {
    std::cout.write(reinterpret_cast<const char*>(skin.data()),
                    static_cast<std::streamsize>(skin.size()));
    std::cout.flush();
    if (!std::cout) {
      throw tw::Error("Cannot write to standard output");
    }
  }
  return 0;
}

tw::formats::DosTimestamp Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return tw::formats::MakeDosTimestamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                       local.tm_hour, local.tm_min, local.tm_sec);
}

int SkinPack(const std::vector<std::string>& args) {
  static constexpr OptionSpec kOptions[] = {{kPlainOption, ""}};
  const Arguments arguments = ParseArguments(args, kOptions, OtherDashed::kRefused);
  const std::vector<std::string>& paths = arguments.operands;
  const bool encrypt = !arguments.Has(kPlainOption);
  if (paths.size() != 2) {
    throw UsageError{"expected a skin file and an output archive"};
  }
  const std::vector<std::uint8_t> skin = ReadInput(paths[0]);
  WriteOutput(paths[1], tw::formats::PackSkinArchive(skin, encrypt, Now()));
  return 0;
}

const Registration kSkinUnpack({
    "skin-unpack",
    "ARCHIVE [OUT]",
    "write the skin file the player reads from a skin archive to OUT or standard output",
    SkinUnpack,
});

const Registration kSkinPack({
    "skin-pack",
    "SKINFILE OUT [--plain]",
    "pack a skin file into a skin archive (encrypted with the player's password unless --plain)",
    SkinPack,
});

}  // namespace
}  // namespace tw::tool
