// talewright-tool key [PASSPHRASE]: shows the Triple-DES key that a passphrase yields, so
// authors can check game files with other tools (for instance `openssl enc -des-ede-ecb`).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "formats/cipher.h"

namespace tw::tool {
namespace {

int RunKey(const std::vector<std::string>& args) {
  // A passphrase may look like an option ("-h"); after "--" it is taken as it is.
  const std::vector<std::string> operands =
      ParseArguments(args, {}, OtherDashed::kOperand).operands;
  if (operands.size() > 1) {
    throw UsageError{"too many arguments"};
  }
  // The argument's bytes are used as they are; no conversion to Windows-1250 happens here.
  formats::GameCipher cipher;
  cipher.DeriveKey(operands.empty() ? std::string(formats::kGamePassphrase) : operands[0]);
  std::string hex;
  for (const std::uint8_t byte : cipher.GetKey()) {
    static constexpr char kDigits[] = "0123456789abcdef";
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0F]);
  }
  std::printf("%s\n", hex.c_str());
  return 0;
}

const Registration kKey({"key", "[PASSPHRASE]",
                         "print the game-file key of PASSPHRASE (default: the built-in one) in hex",
                         RunKey});

}  // namespace
}  // namespace tw::tool
