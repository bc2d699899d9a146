// talewright-tool encode/decode: turn a plain INI script into a game file and back, under the
// built-in passphrase. Bytes pass unchanged in both directions.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "base/error.h"
#include "command.h"
#include "formats/cipher.h"
#include "toolcore/tool_files.h"

namespace tw::tool {
namespace {

// Reads IN whole, transforms it, and only then opens OUT, so a failure leaves OUT untouched.
int RunCodec(const std::vector<std::string>& all_args, bool encode) {
  const std::vector<std::string> args =
      ParseArguments(all_args, {}, OtherDashed::kOperand).operands;
  if (args.empty() || args.size() > 2) {
    throw UsageError{args.empty() ? "missing input file" : "too many arguments"};
  }
  const std::vector<std::uint8_t> input = ReadInput(args[0]);
  formats::GameCipher cipher;
  cipher.DeriveKey(formats::kGamePassphrase);
  std::vector<std::uint8_t> output;
  if (encode) {
    cipher.EncipherStream(input, output);
  } else {
    cipher.DecipherStream(input, output);
  }
  WriteOutput(args.size() == 2 ? args[1] : kStdStream, output);
  return 0;
}

const Registration kEncode(
    {"encode", "IN|- [OUT|-]", "encipher the plain script IN into the game file OUT",
     [](const std::vector<std::string>& args) { return RunCodec(args, true); }});

const Registration kDecode(
    {"decode", "IN|- [OUT|-]", "decipher the game file IN into its plain script OUT",
     [](const std::vector<std::string>& args) { return RunCodec(args, false); }});

}  // namespace
}  // namespace tw::tool
