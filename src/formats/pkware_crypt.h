#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tw::formats {

// The traditional PKWARE stream cipher of ZIP members: three 32-bit keys seeded from the
// password and advanced by every plain byte. Reader and writer share it so that what one
// writes the other reads.
class PkwareKeys {
 public:
  // Seeds the keys from the password's bytes.
  explicit PkwareKeys(std::string_view password);

  // Deciphers one byte and advances the keys with the plain result.
  std::uint8_t DecryptByte(std::uint8_t cipher);
  // Enciphers one byte and advances the keys with the plain input.
  std::uint8_t EncryptByte(std::uint8_t plain);

  // The same, over a whole span in place.
  void Decrypt(std::span<std::uint8_t> bytes);
  void Encrypt(std::span<std::uint8_t> bytes);

 private:
  std::uint8_t KeyStreamByte() const;
  void Update(std::uint8_t plain);

  std::uint32_t m_key0 = 0x12345678;
  std::uint32_t m_key1 = 0x23456789;
  std::uint32_t m_key2 = 0x34567890;
};

// Length of the encryption header that precedes every encrypted member's data; its last byte
// is the password check byte.
inline constexpr std::size_t kEncryptionHeaderSize = 12;

}  // namespace tw::formats
