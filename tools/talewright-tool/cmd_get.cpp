// talewright-tool get: read one value from a game file or a plain INI file exactly as the
// player reads it, so authors can check what a key resolves to (duplicates, letter case,
// integer and boolean conversions included).
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "command.h"
#include "formats/cipher.h"
#include "formats/mem_ini_file.h"
#include "formats/string_list.h"
#include "toolcore/tool_files.h"

namespace tw::tool {
namespace {

constexpr std::string_view kGameExtension = ".mud";

enum class ReadKind { kString, kInteger, kBool, kExists };

struct GetRequest {
  std::string file;
  std::string section;
  std::string key;
  ReadKind kind = ReadKind::kString;
  std::string string_default;
  std::int32_t integer_default = 0;
  bool bool_default = false;
};

GetRequest ParseArguments(const std::vector<std::string>& args) {
  GetRequest request;
  std::vector<std::string> positional;
  bool kind_given = false;
  auto set_kind = [&](ReadKind kind) {
    if (kind_given) {
      throw UsageError{"--int, --bool and --exists exclude each other"};
    }
    kind_given = true;
    request.kind = kind;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--int" || arg == "--bool") {
      if (i + 1 >= args.size()) {
        throw UsageError{arg + " needs a default value"};
      }
      const std::string& value = args[++i];
      if (arg == "--int") {
        set_kind(ReadKind::kInteger);
        if (!formats::TryStrToInt(value, request.integer_default)) {
          throw UsageError{"--int default is not an integer: " + value};
        }
      } else {
        set_kind(ReadKind::kBool);
        if (value != "0" && value != "1") {
          throw UsageError{"--bool default must be 0 or 1"};
        }
        request.bool_default = value == "1";
      }
    } else if (arg == "--exists") {
      set_kind(ReadKind::kExists);
    } else if (arg == "--") {
      positional.insert(positional.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                        args.end());
      break;
    } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
      throw UsageError{"unknown option " + arg};
    } else {
      positional.push_back(arg);
    }
  }
  const std::size_t most = request.kind == ReadKind::kString ? 4 : 3;
  if (positional.size() < 3) {
    throw UsageError{"missing arguments"};
  }
  if (positional.size() > most) {
    throw UsageError{"too many arguments"};
  }
  request.file = positional[0];
  request.section = GameNameFromArgument(positional[1]);
  request.key = GameNameFromArgument(positional[2]);
  if (positional.size() == 4) {
    request.string_default = positional[3];
  }
  return request;
}

formats::TMemIniFile LoadModel(const std::string& path) {
  formats::TMemIniFile model;
  model.SetStrings(LoadGameLines(path));
  return model;
}

void PrintLine(const std::string& text) {
  // Values go out as their raw Windows-1250 bytes.
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  if (std::fflush(stdout) != 0) {
    throw tw::Error("Cannot write to standard output");
  }
}

int RunGet(const std::vector<std::string>& args) {
  const GetRequest request = ParseArguments(args);
  const formats::TMemIniFile model = LoadModel(request.file);
  switch (request.kind) {
    case ReadKind::kString:
      PrintLine(model.ReadString(request.section, request.key, request.string_default));
      break;
    case ReadKind::kInteger:
      PrintLine(
          std::to_string(model.ReadInteger(request.section, request.key, request.integer_default)));
      break;
    case ReadKind::kBool:
      PrintLine(model.ReadBool(request.section, request.key, request.bool_default) ? "1" : "0");
      break;
    case ReadKind::kExists:
      PrintLine(model.ValueExists(request.section, request.key) ? "1" : "0");
      break;
  }
  return 0;
}

const Registration kRegistration{Command{
    "get",
    "[--int DEFAULT | --bool 0|1 | --exists] FILE SECTION KEY [DEFAULT]",
    "print a value as the player reads it (FILE.mud is deciphered first)",
    RunGet,
}};

}  // namespace
}  // namespace tw::tool
