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
#include "formats/ini_file.h"
#include "formats/lines.h"
#include "formats/text.h"
#include "toolcore/tool_files.h"

namespace tw::tool {
namespace {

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

constexpr std::string_view kIntOption = "--int";
constexpr std::string_view kBoolOption = "--bool";
constexpr std::string_view kExistsOption = "--exists";
constexpr OptionSpec kOptions[] = {
    {kIntOption, "a default value"}, {kBoolOption, "a default value"}, {kExistsOption, ""}};

// The kind of read that the options ask for, with its default value in `request`.
void ReadKindFromOptions(const Arguments& arguments, GetRequest& request) {
  if (arguments.options.size() > 1) {
    throw UsageError{"--int, --bool and --exists exclude each other"};
  }
  if (const auto value = arguments.Value(kIntOption)) {
    request.kind = ReadKind::kInteger;
    if (!formats::ParseInteger(*value, request.integer_default)) {
      throw UsageError{"--int default is not an integer: " + *value};
    }
  } else if (const auto flag = arguments.Value(kBoolOption)) {
    request.kind = ReadKind::kBool;
    if (*flag != "0" && *flag != "1") {
      throw UsageError{"--bool default must be 0 or 1"};
    }
    request.bool_default = *flag == "1";
  } else if (arguments.Has(kExistsOption)) {
    request.kind = ReadKind::kExists;
  }
}

// FILE SECTION KEY, and DEFAULT for a string read.
void OperandsIntoRequest(const std::vector<std::string>& operands, GetRequest& request) {
  const std::size_t most = request.kind == ReadKind::kString ? 4 : 3;
  if (operands.size() < 3) {
    throw UsageError{"missing arguments"};
  }
  if (operands.size() > most) {
    throw UsageError{"too many arguments"};
  }
  request.file = operands[0];
  request.section = GameNameFromArgument(operands[1]);
  request.key = GameNameFromArgument(operands[2]);
  if (operands.size() == 4) {
    request.string_default = operands[3];
  }
}

GetRequest ParseGetArguments(const std::vector<std::string>& args) {
  // "-5" is a default value or a name, not an option; only "--" words are.
  const Arguments arguments = ParseArguments(args, kOptions, OtherDashed::kRefusedDoubled);
  GetRequest request;
  ReadKindFromOptions(arguments, request);
  OperandsIntoRequest(arguments.operands, request);
  return request;
}

formats::IniFile LoadModel(const std::string& path) {
  return LoadGameModel(path);
}

void PrintLine(const std::string& value) {
  // Values go out as their raw Windows-1250 bytes, but a control character among them is
  // shown, never sent to the terminal.
  const std::string text = formats::VisibleControls(value);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  if (std::fflush(stdout) != 0) {
    throw tw::Error("Cannot write to standard output");
  }
}

int RunGet(const std::vector<std::string>& args) {
  const GetRequest request = ParseGetArguments(args);
  const formats::IniFile model = LoadModel(request.file);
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
