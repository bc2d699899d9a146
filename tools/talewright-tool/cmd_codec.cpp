// talewright-tool encode/decode: turn a plain INI script into a game file and back, under the
// built-in passphrase. Bytes pass unchanged in both directions.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "command.h"
#include "formats/cipher.h"
#include "formats/error.h"

namespace tw::tool {
namespace {

constexpr const char* kStdStream = "-";
constexpr std::size_t kReadChunk = 1 << 16;

std::vector<std::uint8_t> ReadAll(std::streambuf* buffer) {
  std::vector<std::uint8_t> bytes;
  std::size_t used = 0;
  for (;;) {
    bytes.resize(used + kReadChunk);
    const std::streamsize got =
        buffer->sgetn(reinterpret_cast<char*>(bytes.data() + used), kReadChunk);
    used += static_cast<std::size_t>(std::max<std::streamsize>(got, 0));
    if (got < static_cast<std::streamsize>(kReadChunk)) {
      break;
    }
  }
  bytes.resize(used);
  return bytes;
}

std::vector<std::uint8_t> ReadInput(const std::string& name) {
  if (name == kStdStream) {
    // No text conversion happens on this platform; the bytes arrive as they are.
    return ReadAll(std::cin.rdbuf());
  }
  std::ifstream file(name, std::ios::binary);
  if (!file) {
    throw tw::Error("Cannot open file " + name);
  }
  std::vector<std::uint8_t> bytes = ReadAll(file.rdbuf());
  if (file.bad()) {
    throw tw::Error("Cannot read file " + name);
  }
  return bytes;
}

void WriteOutput(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  if (name == kStdStream) {
    std::cout.write(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<std::streamsize>(bytes.size()));
    std::cout.flush();
    if (!std::cout) {
      throw tw::Error("Cannot write to standard output");
    }
    return;
  }
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  if (!file) {
    throw tw::Error("Cannot create file " + name);
  }
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) {
    throw tw::Error("Cannot write file " + name);
  }
}

// Reads IN whole, transforms it, and only then opens OUT, so a failure leaves OUT untouched.
int RunCodec(const std::vector<std::string>& args, bool encode) {
  if (args.empty() || args.size() > 2) {
    throw UsageError{args.empty() ? "missing input file" : "too many arguments"};
  }
  const std::vector<std::uint8_t> input = ReadInput(args[0]);
  formats::TLb3DES cipher;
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
