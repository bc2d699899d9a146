// The passphrase digest has no published vector, so it is checked against a second, plain
// implementation written here straight from the digest's rules (byte-wise key, explicit
// padding, explicit exchanges), plus direct checks of the state rules that matter most.
#include "formats/passphrase_digest.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace tw::formats {
namespace {

using u32 = std::uint32_t;

// ---- Reference, from the rules ------------------------------------------------------------

void RefMix(u32& a, u32& b, u32& c, u32& d) {
  // Eight add, add, xor-shift steps over four words. Every operation wraps modulo 2^32 because the
  // operands are uint32_t.
  a += d, d += a, a ^= a >> 7;
  b += a, a += b, b ^= b << 13;
  c += b, b += c, c ^= c >> 17;
  d += c, c += d, d ^= d << 9;
  a += d, d += a, a ^= a >> 3;
  b += a, a += b, b ^= b << 7;
  // Unlike the other seven steps, this step shifts d rather than the word being updated. MixPass
  // is held to the same form by the SeventhShiftOfTheMixUsesD test.
  c += b, b += c, c ^= d >> 15;
  d += c, c += d, d ^= d << 11;
}

// Byte-wise mirror of the digest state: a 256-byte array that every input byte is XORed into, and
// a 16-byte key of which only bytes 0 to 7 receive input.
struct RefState {
  // Starts from kPiFractionBytes, whose leading bytes the StartsFromPiAndRepeatedFives test pins.
  std::array<std::uint8_t, 256> digest = kPiFractionBytes;
  std::array<std::uint8_t, 16> key_bytes;
  unsigned digest_index = 0;
  unsigned key_index = 0;
  // Every key byte starts as 0x55, so each of the four little-endian words starts as 0x55555555.
  RefState() { key_bytes.fill(0x55); }

  // Reads key word i little-endian, with byte 4i as the lowest byte: bytes 01 02 03 04 give
  // 0x04030201.
  u32 Word(std::size_t i) const {
    return u32(key_bytes[4 * i]) | u32(key_bytes[4 * i + 1]) << 8 |
           u32(key_bytes[4 * i + 2]) << 16 | u32(key_bytes[4 * i + 3]) << 24;
  }
  void SetWord(std::size_t i, u32 v) {
    for (std::size_t k = 0; k < 4; ++k)
      key_bytes[4 * i + k] = std::uint8_t(v >> (8 * k));
  }
  void Feed(std::uint8_t x) {
    // The digest index wraps from 255 back to 0, so byte 256 of a passphrase lands on digest byte
    // 0 again.
    digest[digest_index] ^= x;
    if (++digest_index == 256)
      digest_index = 0;
    key_bytes[key_index] ^= x;
    // After each eighth byte, the words are loaded in reverse (a from word 3, d from word 0),
    // mixed four times and stored back in forward order. key_index then restarts, so key bytes 8
    // to 15 change only through the mix.
    if (++key_index == 8) {
      u32 a = Word(3), b = Word(2), c = Word(1), d = Word(0);
      for (int i = 0; i < 4; ++i)
        RefMix(a, b, c, d);
      SetWord(0, a), SetWord(1, b), SetWord(2, c), SetWord(3, d);
      key_index = 0;
    }
  }
};

std::array<std::uint8_t, 16> RefDigest(const std::string& passphrase) {
  RefState s;
  for (char ch : passphrase)
    s.Feed(static_cast<std::uint8_t>(ch));
  const std::uint8_t padding[8] = {1, 0, 0, 0, 0, 0, 0, 0};
  // Pads with 8 - key_index bytes, the first being 01. Seven input bytes get the single 01, and
  // nine get 01 plus six zeros. An empty or eight-byte input gets a full block of eight, which
  // triggers one more mix. Afterwards key_index is 0.
  for (unsigned i = 0, n = 8 - s.key_index; i < n; ++i)
    s.Feed(padding[i]);

  const u32 k[4] = {s.Word(0), s.Word(1), s.Word(2), s.Word(3)};
  u32 lo[8], hi[8];
  for (int half = 0; half < 2; ++half) {
    // The two halves differ only in this salt, which fills every second working word alongside the
    // four key words.
    const u32 salt = half == 0 ? 0x55555555u : 0xAAAAAAAAu;
    u32 a = k[0], b = salt, c = k[1], d = salt, e = k[2], f = salt, g = k[3], h = salt;
    for (int i = 0; i < 8; ++i) {
      a ^= b << 11, d += a, b += c;
      b ^= c >> 2, e += b, c += d;
      c ^= d << 8, f += c, d += e;
      d ^= e >> 16, g += d, e += f;
      e ^= f << 10, h += e, f += g;
      f ^= g >> 4, a += f, g += h;
      g ^= h << 8, b += g, h += a;
      h ^= a >> 9, c += h, a += b;
    }
    const u32 out[8] = {a, b, c, d, e, f, g, h};
    // Outputs are split by position: even ones go to lo and odd ones to hi. Half 0 fills entries 0
    // to 3 and half 1 fills entries 4 to 7, giving one lo/hi pair for each of the eight rounds
    // below.
    for (int j = 0; j < 4; ++j)
      lo[half * 4 + j] = out[2 * j], hi[half * 4 + j] = out[2 * j + 1];
  }

  RefState words;  // reuse the little-endian helpers on the first 16 digest bytes
  std::copy_n(s.digest.begin(), 16, words.key_bytes.begin());
  // Words 0 and 1 of the first 16 digest bytes form the right half, and words 2 and 3 form the
  // left half.
  u32 R0 = words.Word(0), R1 = words.Word(1), L0 = words.Word(2), L1 = words.Word(3);
  for (int r = 0; r < 8; ++r) {
    // Each round mixes the right half with that round's lo and hi words, exchanges a with c and b
    // with d, and mixes again. It then XORs the result into the left half and swaps the two
    // halves.
    u32 a = R0, b = lo[r], c = R1, d = hi[r];
    RefMix(a, b, c, d);
    std::swap(a, c);
    std::swap(b, d);
    RefMix(a, b, c, d);
    const u32 T0 = L0 ^ a ^ b, T1 = L1 ^ c ^ d;
    L0 = R0, L1 = R1, R0 = T0, R1 = T1;
  }
  // The output is written left half first, so the swap made by the last round stays in the result.
  words.SetWord(0, L0), words.SetWord(1, L1), words.SetWord(2, R0), words.SetWord(3, R1);
  std::array<std::uint8_t, 16> result;
  std::copy_n(words.key_bytes.begin(), 16, result.begin());
  return result;
}

// Byte i is first + 7i cut to eight bits. Because 7 * 256 is a multiple of 256, byte 256 equals
// byte 0; in Bytes(257, 3) both are 3.
std::string Bytes(std::size_t n, std::uint8_t first) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i)
    s.push_back(static_cast<char>(first + i * 7));
  return s;
}

// ---- Digest against the reference ---------------------------------------------------------

struct DigestCase {
  const char* name;
  std::string passphrase;
};

// Each row hits a length or byte pattern where the padding, the index wrap or the byte conversion
// behaves differently. For example, 600 bytes wrap the digest index twice and leave it at 600 -
// 512 = 88.
const std::vector<DigestCase> kDigestCases = {
    {"empty_is_one_padding_update", ""},
    {"built_in_passphrase", "wrzosiwrzosy"},
    {"seven_bytes_pad_with_one", "abcdefg"},
    {"exactly_eight_bytes_mix_twice", "abcdefgh"},
    {"nine_bytes_pad_with_seven", "abcdefghi"},
    {"sixteen_bytes_touch_only_key_bytes_0_to_7", "0123456789abcdef"},
    {"capital_letter_differs", "Wrzosiwrzosy"},
    {"bytes_above_7f_are_unsigned", "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5"},
    {"nul_byte_inside_is_data", std::string("ab\0cd", 5)},
    {"exactly_256_bytes_fill_the_array", Bytes(256, 1)},
    {"257_bytes_wrap_the_digest_index", Bytes(257, 3)},
    {"600_bytes_wrap_twice", Bytes(600, 0x80)},
};

class DigestMatchesReference : public testing::TestWithParam<DigestCase> {};

TEST_P(DigestMatchesReference, SameSixteenBytes) {
  // All sixteen bytes are compared at once, so any difference in key expansion, mixing or the
  // final rounds fails the row.
  EXPECT_EQ(DigestPassphrase(GetParam().passphrase), RefDigest(GetParam().passphrase));
}

INSTANTIATE_TEST_SUITE_P(Rows, DigestMatchesReference, testing::ValuesIn(kDigestCases),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- State rules --------------------------------------------------------------------------

std::span<const std::uint8_t> AsBytes(const std::string& s) {
  // Views the string's characters as unsigned bytes without copying. The span is valid only while
  // the string lives; for the temporaries passed below, that is until Update returns.
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(PassphraseDigestState, StartsFromPiAndRepeatedFives) {
  PassphraseDigest digest;
  const std::array<std::uint8_t, 16> pi_head = {0x24, 0x3F, 0x6A, 0x88, 0x85, 0xA3, 0x08, 0xD3,
                                                0x13, 0x19, 0x8A, 0x2E, 0x03, 0x70, 0x73, 0x44};
  EXPECT_TRUE(std::equal(pi_head.begin(), pi_head.end(), digest.DigestArray().begin()));
  // Fixed further along the expansion: bytes 72..75 are D1 31 0B A6.
  EXPECT_EQ(digest.DigestArray()[72], 0xD1);
  EXPECT_EQ(digest.DigestArray()[75], 0xA6);
  // All four key words must start as 0x55555555 before any input.
  for (u32 w : digest.KeyWords())
    EXPECT_EQ(w, 0x55555555u);
}

TEST(PassphraseDigestState, HighByteEntersKeyWithoutSignExtension) {
  PassphraseDigest digest;
  digest.Update(AsBytes("\xB9"));
  // 0x55 ^ 0xB9 = 0xEC, so word 0 must become 0x555555EC with its upper three bytes untouched, and
  // digest byte 0 becomes 0x24 ^ 0xB9 = 0x9D.
  EXPECT_EQ(digest.KeyWords()[0], 0x55555555u ^ 0xB9u);
  EXPECT_EQ(digest.DigestArray()[0], 0x24 ^ 0xB9);
}

TEST(PassphraseDigestState, KeyBytesAreLittleEndianWords) {
  PassphraseDigest digest;
  // The five NULs leave key bytes 0 to 4 unchanged. Then 01 and 02 land in key bytes 5 and 6,
  // which are bits 8 to 23 of word 1. With no eighth byte there is no mix yet.
  digest.Update(AsBytes(std::string("\0\0\0\0\0\x01\x02", 7)));
  EXPECT_EQ(digest.KeyWords()[0], 0x55555555u);
  EXPECT_EQ(digest.KeyWords()[1], 0x55555555u ^ 0x00020100u);
  EXPECT_EQ(digest.KeyIndex(), 7u);
}

TEST(PassphraseDigestState, EmptyPassphraseMixesOnceFromPadding) {
  PassphraseDigest digest;
  digest.Finish();
  // The empty passphrase still gets eight padding bytes, so the key is mixed once and the digest
  // index reaches 8. Only digest byte 0 changes, because the other seven padding bytes are zero.
  EXPECT_EQ(digest.KeyMixCount(), 1);
  EXPECT_EQ(digest.DigestIndex(), 8u);
  EXPECT_EQ(digest.DigestArray()[0], 0x24 ^ 0x01);  // the padding's 01 lands in the array
  EXPECT_EQ(digest.DigestArray()[1], 0x3F);
}

TEST(PassphraseDigestState, EightBytePassphraseMixesTwice) {
  PassphraseDigest digest;
  digest.Update(AsBytes("abcdefgh"));
  // The eighth input byte already triggers the first mix during Update. Finish then adds a full
  // padding block, whose 01 lands on digest byte 8, initially 0x13.
  EXPECT_EQ(digest.KeyMixCount(), 1);
  EXPECT_EQ(digest.KeyIndex(), 0u);
  digest.Finish();
  EXPECT_EQ(digest.KeyMixCount(), 2);
  EXPECT_EQ(digest.DigestIndex(), 16u);
  EXPECT_EQ(digest.DigestArray()[8], 0x13 ^ 0x01);
}

TEST(PassphraseDigestState, ByteAfter256WrapsToDigestByteZero) {
  const std::string passphrase = Bytes(257, 3);
  PassphraseDigest digest;
  digest.Update(AsBytes(passphrase));
  EXPECT_EQ(digest.DigestIndex(), 1u);
  // Bytes 0 and 256 of this passphrase are both 3, so the two XORs cancel and the expected byte is
  // 0x24. Had byte 256 landed elsewhere, the result would be 0x24 ^ 3.
  EXPECT_EQ(digest.DigestArray()[0], 0x24 ^ static_cast<std::uint8_t>(passphrase[0]) ^
                                         static_cast<std::uint8_t>(passphrase[256]));
}

TEST(PassphraseDigest, LetterCaseChangesTheKey) {
  EXPECT_NE(DigestPassphrase("wrzosiwrzosy"), DigestPassphrase("WRZOSIWRZOSY"));
  EXPECT_NE(DigestPassphrase("\xB9"), DigestPassphrase("\xA5"));  // Windows-1250 a-ogonek
}

// ---- The pieces -----------------------------------------------------------------------------

TEST(MixPassPiece, SeventhShiftOfTheMixUsesD) {
  // With only d set, a faulty "c ^= c >> 15" in the mix's seventh line gives a different result.
  u32 a = 0, b = 0, c = 0, d = 0x80000001u;
  MixPass(a, b, c, d);
  u32 ra = 0, rb = 0, rc = 0, rd = 0x80000001u;
  RefMix(ra, rb, rc, rd);
  // The four words are compared as one tuple, so a difference in any of them fails with all four
  // shown.
  EXPECT_EQ(std::make_tuple(a, b, c, d), std::make_tuple(ra, rb, rc, rd));
}

}  // namespace
}  // namespace tw::formats
