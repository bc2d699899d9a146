/*
 * Digests bytes two ways at once: each byte is XORed into a 256-byte array seeded from
 * kPiFractionBytes and into four key words, which MixPass stirs each time eight key bytes fill.
 * Finish pads to a mix boundary, turns the key words into eight subkeys through Scramble, and
 * enciphers the first 16 array bytes with an eight-round cipher whose round function is built on
 * MixPass. A digest is constructed, fed by Update any number of times, then finished once;
 * DigestPassphrase runs that sequence.
 */
#include "formats/passphrase_digest.h"

#include <algorithm>
#include <utility>

namespace tw::formats {

const std::array<std::uint8_t, kDigestArraySize> kPiFractionBytes = {
    0x24, 0x3F, 0x6A, 0x88, 0x85, 0xA3, 0x08, 0xD3, 0x13, 0x19, 0x8A, 0x2E, 0x03, 0x70, 0x73, 0x44,
    0xA4, 0x09, 0x38, 0x22, 0x29, 0x9F, 0x31, 0xD0, 0x08, 0x2E, 0xFA, 0x98, 0xEC, 0x4E, 0x6C, 0x89,
    0x45, 0x28, 0x21, 0xE6, 0x38, 0xD0, 0x13, 0x77, 0xBE, 0x54, 0x66, 0xCF, 0x34, 0xE9, 0x0C, 0x6C,
    0xC0, 0xAC, 0x29, 0xB7, 0xC9, 0x7C, 0x50, 0xDD, 0x3F, 0x84, 0xD5, 0xB5, 0xB5, 0x47, 0x09, 0x17,
    0x92, 0x16, 0xD5, 0xD9, 0x89, 0x79, 0xFB, 0x1B, 0xD1, 0x31, 0x0B, 0xA6, 0x98, 0xDF, 0xB5, 0xAC,
    0x2F, 0xFD, 0x72, 0xDB, 0xD0, 0x1A, 0xDF, 0xB7, 0xB8, 0xE1, 0xAF, 0xED, 0x6A, 0x26, 0x7E, 0x96,
    0xBA, 0x7C, 0x90, 0x45, 0xF1, 0x2C, 0x7F, 0x99, 0x24, 0xA1, 0x99, 0x47, 0xB3, 0x91, 0x6C, 0xF7,
    0x08, 0x01, 0xF2, 0xE2, 0x85, 0x8E, 0xFC, 0x16, 0x63, 0x69, 0x20, 0xD8, 0x71, 0x57, 0x4E, 0x69,
    0xA4, 0x58, 0xFE, 0xA3, 0xF4, 0x93, 0x3D, 0x7E, 0x0D, 0x95, 0x74, 0x8F, 0x72, 0x8E, 0xB6, 0x58,
    0x71, 0x8B, 0xCD, 0x58, 0x82, 0x15, 0x4A, 0xEE, 0x7B, 0x54, 0xA4, 0x1D, 0xC2, 0x5A, 0x59, 0xB5,
    0x9C, 0x30, 0xD5, 0x39, 0x2A, 0xF2, 0x60, 0x13, 0xC5, 0xD1, 0xB0, 0x23, 0x28, 0x60, 0x85, 0xF0,
    0xCA, 0x41, 0x79, 0x18, 0xB8, 0xDB, 0x38, 0xEF, 0x8E, 0x79, 0xDC, 0xB0, 0x60, 0x3A, 0x18, 0x0E,
    0x6C, 0x9E, 0x0E, 0x8B, 0xB0, 0x1E, 0x8A, 0x3E, 0xD7, 0x15, 0x77, 0xC1, 0xBD, 0x31, 0x4B, 0x27,
    0x78, 0xAF, 0x2F, 0xDA, 0x55, 0x60, 0x5C, 0x60, 0xE6, 0x55, 0x25, 0xF3, 0xAA, 0x55, 0xAB, 0x94,
    0x57, 0x48, 0x98, 0x62, 0x63, 0xE8, 0x14, 0x40, 0x55, 0xCA, 0x39, 0x6A, 0x2A, 0xAB, 0x10, 0xB6,
    0xB4, 0xCC, 0x5C, 0x34, 0x11, 0x41, 0xE8, 0xCE, 0xA1, 0x54, 0x86, 0xAF, 0x7C, 0x72, 0xE9, 0x93,
};

namespace {

// Little-endian regardless of host byte order, so the cipher gives the same block on every
// platform.
std::uint32_t LoadLe32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The inverse of LoadLe32: the low byte is written first.
void StoreLe32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}

// The subkey scramble: eight words stirred in a ring, each line one word's turn.
void Scramble(std::array<std::uint32_t, 8>& w) {
  // References into `w`, so every step changes the caller's words and later steps see earlier
  // results.
  auto& [a, b, c, d, e, f, g, h] = w;
  a ^= b << 11;
  d += a;
  b += c;
  b ^= c >> 2;
  e += b;
  c += d;
  c ^= d << 8;
  f += c;
  d += e;
  d ^= e >> 16;
  g += d;
  e += f;
  e ^= f << 10;
  h += e;
  f += g;
  f ^= g >> 4;
  a += f;
  g += h;
  g ^= h << 8;
  b += g;
  h += a;
  h ^= a >> 9;
  c += h;
  a += b;
}

}  // namespace

// Unsigned words, so every add and shift wraps modulo 2^32 and the pass is fully defined for any
// input.
void MixPass(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d) {
  a += d;
  d += a;
  a ^= a >> 7;
  b += a;
  a += b;
  b ^= b << 13;
  c += b;
  b += c;
  c ^= c >> 17;
  d += c;
  c += d;
  d ^= d << 9;
  a += d;
  d += a;
  a ^= a >> 3;
  b += a;
  a += b;
  b ^= b << 7;
  c += b;
  b += c;
  c ^= d >> 15;  // d, not c: the shifted word differs in this step
  d += c;
  c += d;
  d ^= d << 11;
}

// Each half seeds eight words with the key words alternating with one salt, scrambles them, then
// pairs words (0,1), (2,3), (4,5), (6,7) into four subkeys; subkeys 0..3 thus depend on
// kMixSaltLow and 4..7 on kMixSaltHigh.
MixSubkeys MakeMixSubkeys(const std::array<std::uint32_t, 4>& key_words) {
  MixSubkeys subkeys{};
  const std::uint32_t salts[2] = {kMixSaltLow, kMixSaltHigh};
  for (std::size_t half = 0; half < 2; ++half) {
    const std::uint32_t s = salts[half];
    std::array<std::uint32_t, 8> w = {key_words[0], s, key_words[1], s,
                                      key_words[2], s, key_words[3], s};
    for (int i = 0; i < kMixScrambleRepeats; ++i) {
      Scramble(w);
    }
    for (std::size_t k = 0; k < 4; ++k) {
      subkeys[half * 4 + k] = MixSubkey{w[2 * k], w[2 * k + 1]};
    }
  }
  return subkeys;
}

// Bytes 0..7 form the right half and 8..15 the left; each round runs the right half and the
// round's subkey through MixPass twice, swapping the pairs between passes, XORs the result into
// the left half, then swaps halves.
void MixEncipherBlock(const MixSubkeys& subkeys, std::span<std::uint8_t, 16> block) {
  std::uint32_t r0 = LoadLe32(block.data());
  std::uint32_t r1 = LoadLe32(block.data() + 4);
  std::uint32_t l0 = LoadLe32(block.data() + 8);
  std::uint32_t l1 = LoadLe32(block.data() + 12);
  for (const MixSubkey& subkey : subkeys) {
    std::uint32_t a = r0;
    std::uint32_t b = subkey.lo;
    std::uint32_t c = r1;
    std::uint32_t d = subkey.hi;
    MixPass(a, b, c, d);
    std::swap(a, c);
    std::swap(b, d);
    MixPass(a, b, c, d);
    const std::uint32_t t0 = l0 ^ a ^ b;
    const std::uint32_t t1 = l1 ^ c ^ d;
    l0 = r0;
    l1 = r1;
    r0 = t0;
    r1 = t1;
  }
  // The halves are written back with the left half first, in the opposite order to how they were
  // read.
  StoreLe32(block.data(), l0);
  StoreLe32(block.data() + 4, l1);
  StoreLe32(block.data() + 8, r0);
  StoreLe32(block.data() + 12, r1);
}

// Every fresh digest starts from the same pi bytes and identical key words, so equal input always
// gives an equal result.
PassphraseDigest::PassphraseDigest() : m_digest(kPiFractionBytes) {
  m_key_words.fill(kDigestKeyWordInit);
}

// Index 5, for example, lands in word 1 at bit 8; indices run 0..7, so only words 0 and 1 take
// input directly.
void PassphraseDigest::XorKeyByte(std::uint32_t index, std::uint8_t value) {
  // Key bytes are the key words laid out little-endian.
  m_key_words[index / 4] ^= static_cast<std::uint32_t>(value) << (8 * (index % 4));
}

// The words are loaded last to first but stored first to last, so each mix also reverses their
// order.
void PassphraseDigest::MixKey() {
  std::uint32_t a = m_key_words[3];
  std::uint32_t b = m_key_words[2];
  std::uint32_t c = m_key_words[1];
  std::uint32_t d = m_key_words[0];
  for (int i = 0; i < kDigestMixPassesPerKeyMix; ++i) {
    MixPass(a, b, c, d);
  }
  m_key_words = {a, b, c, d};
  ++m_key_mixes;
}

// The array index wraps at 256, so input past 256 bytes XORs onto bytes already touched.
void PassphraseDigest::Update(std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t x : bytes) {
    m_digest[m_digest_index] ^= x;
    m_digest_index = (m_digest_index + 1) % kDigestArraySize;
    XorKeyByte(m_key_index, x);
    ++m_key_index;
    if (m_key_index == kDigestKeyInputBytes) {
      MixKey();
      m_key_index = 0;
    }
  }
}

// With three key bytes pending, five padding bytes {1,0,0,0,0} are fed; with none pending, all
// eight are. Padding also enters the digest array.
std::array<std::uint8_t, 16> PassphraseDigest::Finish() {
  static constexpr std::array<std::uint8_t, kDigestKeyInputBytes> kPadding = {1, 0, 0, 0,
                                                                              0, 0, 0, 0};
  // 1..8 padding bytes: always enough to end on a key mix.
  Update(std::span(kPadding).first(kDigestKeyInputBytes - m_key_index));
  std::array<std::uint8_t, 16> result;
  std::copy_n(m_digest.begin(), result.size(), result.begin());
  MixEncipherBlock(MakeMixSubkeys(m_key_words), result);
  return result;
}

// An empty passphrase still yields a digest: Finish feeds the full eight padding bytes.
std::array<std::uint8_t, 16> DigestPassphrase(std::string_view passphrase) {
  PassphraseDigest digest;
  digest.Update(
      std::span(reinterpret_cast<const std::uint8_t*>(passphrase.data()), passphrase.size()));
  return digest.Finish();
}

}  // namespace tw::formats
