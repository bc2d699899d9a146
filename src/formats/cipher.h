#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace tw::formats {

// The failure of a game file that is too short for the cipher envelope.
class CipherError : public tw::Error {
 public:
  CipherError() : tw::Error("Invalid file format") {}
};

// The passphrase every game file is enciphered under.
inline constexpr std::string_view kGamePassphrase = "wrzosiwrzosy";

// Two-key Triple-DES in ECB over the game-file envelope (n full blocks, then a final block
// whose byte 7 counts its data bytes).
class GameCipher {
 public:
  using Key = std::array<std::uint8_t, 16>;

  // Sets the key to the passphrase digest of the passphrase's bytes, taken as they are.
  void DeriveKey(std::string_view passphrase);
  const Key& GetKey() const { return m_key; }
  void SetKey(const Key& key) { m_key = key; }

  // Appends the plain bytes of `input` to `output`. Throws CipherError for an input
  // shorter than 8 bytes or a final block whose count byte is above 8.
  void DecipherStream(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output) const;
  // Appends the envelope of `input`: 8 * (floor(size / 8) + 1) bytes.
  void EncipherStream(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output) const;

 private:
  Key m_key{};
};

}  // namespace tw::formats
