#include "formats/pkware_crypt.h"

#include <zlib.h>

namespace tw::formats {
namespace {

// One step of the CRC-32 used by the key schedule: the table-driven update of a single byte,
// without the pre- and post-inversion of a whole-buffer CRC.
std::uint32_t Crc32Step(std::uint32_t crc, std::uint8_t byte) {
  static const z_crc_t* const table = get_crc_table();
  return table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

}  // namespace

PkwareKeys::PkwareKeys(std::string_view password) {
  for (char c : password) {
    Update(static_cast<std::uint8_t>(c));
  }
}

std::uint8_t PkwareKeys::KeyStreamByte() const {
  const std::uint16_t temp = static_cast<std::uint16_t>(m_key2 | 2);
  return static_cast<std::uint8_t>((static_cast<std::uint32_t>(temp) * (temp ^ 1)) >> 8);
}

void PkwareKeys::Update(std::uint8_t plain) {
  m_key0 = Crc32Step(m_key0, plain);
  m_key1 = (m_key1 + (m_key0 & 0xFF)) * 134775813u + 1;
  m_key2 = Crc32Step(m_key2, static_cast<std::uint8_t>(m_key1 >> 24));
}

std::uint8_t PkwareKeys::DecryptByte(std::uint8_t cipher) {
  const std::uint8_t plain = cipher ^ KeyStreamByte();
  Update(plain);
  return plain;
}

std::uint8_t PkwareKeys::EncryptByte(std::uint8_t plain) {
  const std::uint8_t cipher = plain ^ KeyStreamByte();
  Update(plain);
  return cipher;
}

void PkwareKeys::Decrypt(std::span<std::uint8_t> bytes) {
  for (std::uint8_t& b : bytes) {
    b = DecryptByte(b);
  }
}

void PkwareKeys::Encrypt(std::span<std::uint8_t> bytes) {
  for (std::uint8_t& b : bytes) {
    b = EncryptByte(b);
  }
}

}  // namespace tw::formats
