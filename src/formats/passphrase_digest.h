#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tw::formats {

// The passphrase digest that turns the built-in passphrase into the 16-byte Triple-DES key of
// game files. It has no published test vector, so its pieces are exposed for tests.

inline constexpr std::size_t kDigestArraySize = 256;
inline constexpr std::size_t kDigestKeyInputBytes = 8;  // key bytes 0..7 receive the input
inline constexpr std::uint32_t kDigestKeyWordInit = 0x55555555u;
inline constexpr int kDigestMixPassesPerKeyMix = 4;
inline constexpr int kMixCipherRounds = 8;
inline constexpr std::uint32_t kMixSaltLow = 0x55555555u;   // subkeys 0..3
inline constexpr std::uint32_t kMixSaltHigh = 0xAAAAAAAAu;  // subkeys 4..7
inline constexpr int kMixScrambleRepeats = 8;

// The first 256 bytes of the binary fraction of pi, most significant first.
extern const std::array<std::uint8_t, kDigestArraySize> kPiFractionBytes;

// One mixing pass over four words (eight add/add/xor-shift steps).
void MixPass(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d);

// One 64-bit subkey of the mixing block cipher.
struct MixSubkey {
  std::uint32_t lo = 0;
  std::uint32_t hi = 0;
  bool operator==(const MixSubkey&) const = default;
};
using MixSubkeys = std::array<MixSubkey, kMixCipherRounds>;

// The eight round subkeys made from the digest's key words K0..K3.
MixSubkeys MakeMixSubkeys(const std::array<std::uint32_t, 4>& key_words);

// Enciphers one 16-byte block in place with the 8-round mixing block cipher.
void MixEncipherBlock(const MixSubkeys& subkeys, std::span<std::uint8_t, 16> block);

// The running digest state: a 256-byte array seeded with pi and four key words.
class PassphraseDigest {
 public:
  PassphraseDigest();

  // Feeds bytes: each is XORed into the digest array (cyclically) and into key bytes 0..7;
  // every eighth key byte mixes the key words.
  void Update(std::span<const std::uint8_t> bytes);
  // Pads to a key mix, then enciphers the first 16 digest bytes under subkeys made from the
  // key words. The state is spent afterwards.
  std::array<std::uint8_t, 16> Finish();

  const std::array<std::uint8_t, kDigestArraySize>& DigestArray() const { return m_digest; }
  const std::array<std::uint32_t, 4>& KeyWords() const { return m_key_words; }
  std::uint32_t DigestIndex() const { return m_digest_index; }
  std::uint32_t KeyIndex() const { return m_key_index; }
  // Number of key mixes so far (tests count them).
  int KeyMixCount() const { return m_key_mixes; }

 private:
  void XorKeyByte(std::uint32_t index, std::uint8_t value);
  void MixKey();

  std::array<std::uint8_t, kDigestArraySize> m_digest;
  std::array<std::uint32_t, 4> m_key_words;
  std::uint32_t m_digest_index = 0;
  std::uint32_t m_key_index = 0;
  int m_key_mixes = 0;
};

// The 16-byte digest of the passphrase's bytes, taken as they are (no terminator, no folding).
std::array<std::uint8_t, 16> DigestPassphrase(std::string_view passphrase);

}  // namespace tw::formats
