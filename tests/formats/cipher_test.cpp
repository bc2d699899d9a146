/*
 * Checks GameCipher, which turns a byte text into an envelope of 8-byte blocks under two-key
 * triple DES and back again. Single blocks are reached only through the envelope: EcbEncipher
 * keeps the first block of an enciphered text, and EcbDecipher appends the envelope of nothing so
 * that a lone block comes back whole. In the expectations, the last envelope block holds the tail
 * bytes with a count in its eighth byte, and a text whose length is a multiple of 8 gets an extra
 * block of zeros. A bad count throws CipherError and leaves the output as it was. Large texts are
 * compared with one OpenSSL ECB context.
 */
#include "formats/cipher.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tw::formats {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Block = std::array<std::uint8_t, 8>;

// Turns each pair of hex digits into one byte, in either letter case. A trailing odd digit is
// dropped because the loop needs two characters left: "0A1" gives {0x0A}.
Bytes FromHex(std::string_view hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

// A key whose two DES halves are equal: E(K) D(K) E(K) is single DES under K.
GameCipher SingleDes(std::string_view key_hex) {
  const Bytes half = FromHex(key_hex);
  GameCipher::Key key{};
  // The same 8 bytes fill key bytes 0 to 7 and 8 to 15, so the first and second DES keys are
  // equal.
  std::copy(half.begin(), half.end(), key.begin());
  std::copy(half.begin(), half.end(), key.begin() + 8);
  GameCipher cipher;
  cipher.SetKey(key);
  return cipher;
}

// Uses the 16 bytes as given: the first 8 are the first DES key and the last 8 the second, which
// IsEncipherK1DecipherK2EncipherK1 checks by swapping them. Bytes not given stay zero because the
// key is value-initialized.
GameCipher TwoKey(std::string_view key_hex) {
  const Bytes bytes = FromHex(key_hex);
  GameCipher::Key key{};
  std::copy(bytes.begin(), bytes.end(), key.begin());
  GameCipher cipher;
  cipher.SetKey(key);
  return cipher;
}

// Wraps EncipherStream, which appends to its output, so the returned vector holds only the
// envelope.
Bytes Encipher(const GameCipher& cipher, const Bytes& plain) {
  Bytes out;
  cipher.EncipherStream(plain, out);
  return out;
}

// The same for DecipherStream: the result is the plain text alone.
Bytes Decipher(const GameCipher& cipher, const Bytes& input) {
  Bytes out;
  cipher.DecipherStream(input, out);
  return out;
}

// The raw ECB image of one block: the first block of the envelope of those 8 bytes.
Bytes EcbEncipher(const GameCipher& cipher, const Bytes& block) {
  Bytes out = Encipher(cipher, block);
  // For 8 plain bytes the envelope is two blocks; the second is the zero-count block, so it is cut
  // off.
  out.resize(8);
  return out;
}

// The raw ECB inverse of one block: followed by the envelope of nothing (count 0), the block
// deciphers to its 8 plain bytes.
Bytes EcbDecipher(const GameCipher& cipher, const Bytes& block) {
  Bytes input = block;
  // The envelope of an empty text is one block of eight zero bytes, whose count 0 keeps nothing
  // from it. The given block, now not the last, comes back as 8 full bytes.
  const Bytes empty_envelope = Encipher(cipher, {});
  input.insert(input.end(), empty_envelope.begin(), empty_envelope.end());
  return Decipher(cipher, input);
}

// ---- Published single-DES vectors through the envelope ---------------------------------

struct DesVector {
  // name names the generated test; key is one 16-digit DES key used for both halves; plain and
  // cipher are one block each in hex.
  const char* name;
  const char* key;
  const char* plain;
  const char* cipher;
};

// The fourth key differs from the first only in the lowest bit of each byte, the DES parity bit,
// and must give the same cipher block.
const std::vector<DesVector> kDesVectors = {
    {"textbook_key_133457799bbcdff1", "133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
    {"now_is_t_block_order", "0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
    {"plain_87_to_zero", "0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
    {"parity_bits_ignored", "123556789ABDDEF0", "0123456789ABCDEF", "85E813540F0AB405"},
};

class DesVectorThroughEnvelope : public testing::TestWithParam<DesVector> {};

TEST_P(DesVectorThroughEnvelope, FullBlockAndItsInverse) {
  const GameCipher cipher = SingleDes(GetParam().key);
  const Bytes plain = FromHex(GetParam().plain);
  const Bytes envelope = Encipher(cipher, plain);
  // 8 plain bytes are one full block, so the envelope is that block plus the zero-count block: 16
  // bytes.
  ASSERT_EQ(envelope.size(), 16u);
  EXPECT_EQ(Bytes(envelope.begin(), envelope.begin() + 8), FromHex(GetParam().cipher));
  // A length that is a multiple of 8 gets a final block of eight zero bytes.
  EXPECT_EQ(EcbDecipher(cipher, Bytes(envelope.begin() + 8, envelope.end())), Bytes(8, 0));
  // The full round trip drops the zero-count block again.
  EXPECT_EQ(Decipher(cipher, envelope), plain);
}

INSTANTIATE_TEST_SUITE_P(Rows, DesVectorThroughEnvelope, testing::ValuesIn(kDesVectors),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(TwoKeyTripleDes, IsEncipherK1DecipherK2EncipherK1) {
  // Built from single-DES steps so that swapped key halves or a wrong E/D order show.
  const GameCipher k1 = SingleDes("0123456789ABCDEF");
  const GameCipher k2 = SingleDes("FEDCBA9876543210");
  const GameCipher ede = TwoKey("0123456789ABCDEFFEDCBA9876543210");
  const Bytes plain = FromHex("0011223344556677");
  // Builds encipher under K1, decipher under K2, encipher under K1 by hand; each step uses a key
  // whose halves match, so it acts as single DES.
  const Bytes expected = EcbEncipher(k1, EcbDecipher(k2, EcbEncipher(k1, plain)));
  EXPECT_EQ(EcbEncipher(ede, plain), expected);
  // Swapping the halves makes it K2, K1, K2, which must give a different block.
  EXPECT_NE(EcbEncipher(TwoKey("FEDCBA98765432100123456789ABCDEF"), plain), expected);
}

// ---- The final block's count byte ----------------------------------------------------------

class CountByte : public testing::TestWithParam<int> {};

// Builds a two-block envelope by hand, enciphering each block alone: a full first block and a last
// block whose eighth byte is the count being tried.
TEST_P(CountByte, KeepsThatManyBytesOfTheFinalBlock) {
  const GameCipher cipher = SingleDes("133457799BBCDFF1");
  const int count = GetParam();
  const Bytes first = {'F', 'i', 'r', 's', 't', '8', 'b', '!'};
  // The count sits in the eighth byte; the seven bytes before it are what the count picks from.
  Bytes last = {0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0x07, static_cast<std::uint8_t>(count)};
  Bytes input = EcbEncipher(cipher, first);
  const Bytes last_image = EcbEncipher(cipher, last);
  input.insert(input.end(), last_image.begin(), last_image.end());

  Bytes out = {0x42};  // deciphering appends
  // Counts above 8 must throw and leave the output exactly as it was, including the byte put there
  // before.
  if (count > 8) {
    EXPECT_THROW(cipher.DecipherStream(input, out), CipherError);
    EXPECT_EQ(out, Bytes{0x42});
    return;
  }
  cipher.DecipherStream(input, out);
  Bytes expected = {0x42};
  expected.insert(expected.end(), first.begin(), first.end());
  expected.insert(expected.end(), last.begin(), last.begin() + count);  // 8: count byte too
  EXPECT_EQ(out, expected);
}

// Every valid count from 0 to 8, plus two invalid ones: 9, just above the limit, and 255, the
// largest byte.
INSTANTIATE_TEST_SUITE_P(Rows, CountByte, testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 255),
                         [](const auto& row) {
                           return row.param > 8 ? "count_" + std::to_string(row.param) + "_rejected"
                                                : "count_" + std::to_string(row.param);
                         });

// ---- Lengths -------------------------------------------------------------------------------

TEST(DecipherStream, InputShorterThanOneBlockFails) {
  const GameCipher cipher = SingleDes("133457799BBCDFF1");
  // No length from 0 to 7 holds a whole block, so none has a count byte to read.
  for (std::size_t size = 0; size < 8; ++size) {
    Bytes out;
    try {
      cipher.DecipherStream(Bytes(size, 0x11), out);
      ADD_FAILURE() << "no failure for " << size << " bytes";
    } catch (const CipherError& e) {
      EXPECT_STREQ(e.what(), "Invalid file format");
      // ErrorReportText turns the message into the text shown to the player, here by adding a full
      // stop.
      EXPECT_EQ(ErrorReportText(e.what()), "Invalid file format.");
    }
    // A failure leaves the output untouched.
    EXPECT_TRUE(out.empty());
  }
}

TEST(DecipherStream, BytesPastTheLastWholeBlockAreIgnored) {
  GameCipher cipher;
  cipher.DeriveKey(kGamePassphrase);
  const Bytes plain = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'};
  Bytes input = Encipher(cipher, plain);
  // Ten bytes are one full block plus two, so the envelope is two blocks: 16 bytes.
  ASSERT_EQ(input.size(), 16u);
  input.push_back(0xEE);  // 17 bytes: two blocks and a stray byte
  // The stray 17th byte is not part of a whole block and changes nothing.
  EXPECT_EQ(Decipher(cipher, input), plain);
}

TEST(DecipherStream, OneBlockHoldsUpToSevenBytes) {
  const GameCipher cipher = SingleDes("0E329232EA6D0D73");
  // Seven bytes fit in one block beside the count byte, so no extra block is added.
  const Bytes seven = {1, 2, 3, 4, 5, 6, 0x80};
  const Bytes envelope = Encipher(cipher, seven);
  ASSERT_EQ(envelope.size(), 8u);
  // The one block deciphers to the seven bytes followed by the count 7.
  EXPECT_EQ(EcbDecipher(cipher, envelope), (Bytes{1, 2, 3, 4, 5, 6, 0x80, 7}));
  EXPECT_EQ(Decipher(cipher, envelope), seven);
}

TEST(EncipherStream, RoundTripsEveryLengthAndAppends) {
  GameCipher cipher;
  cipher.DeriveKey(kGamePassphrase);
  // Lengths 0 to 40 cross five block boundaries, so every count from 0 to 7 occurs.
  for (std::size_t size = 0; size <= 40; ++size) {
    Bytes plain(size);
    for (std::size_t i = 0; i < size; ++i)
      plain[i] = static_cast<std::uint8_t>(i * 37 + 200);
    Bytes envelope = {0x99};
    cipher.EncipherStream(plain, envelope);
    // The envelope is 8 * (size / 8 + 1) bytes, after the one already there: 7 bytes give 9, 8
    // give 17, 16 give 25.
    ASSERT_EQ(envelope.size(), 1 + 8 * (size / 8 + 1)) << size;
    EXPECT_EQ(Decipher(cipher, Bytes(envelope.begin() + 1, envelope.end())), plain) << size;
  }
}

TEST(EncipherStream, EmptyTextIsOneZeroBlock) {
  const GameCipher cipher = SingleDes("133457799BBCDFF1");
  const Bytes envelope = Encipher(cipher, {});
  ASSERT_EQ(envelope.size(), 8u);
  // The one block is the zero-count block: eight zero bytes.
  EXPECT_EQ(EcbDecipher(cipher, envelope), Bytes(8, 0));
  EXPECT_TRUE(Decipher(cipher, envelope).empty());
}

// ---- Large games, split over the cores -----------------------------------------------------

// Pseudo-random bytes, so that no two blocks of a large text are alike.
Bytes NoiseBytes(std::size_t size) {
  Bytes bytes(size);
  std::uint32_t state = 12345;
  for (std::uint8_t& b : bytes) {
    // A linear congruential step that wraps modulo 2^32 as an unsigned value. The top byte is kept
    // because the low bits of such a step repeat quickly.
    state = state * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(state >> 24);
  }
  return bytes;
}

// The blocks as one OpenSSL context over the whole text gives them, block after block.
Bytes OneContextEcb(const GameCipher& cipher, const Bytes& plain_blocks) {
  // Needs a whole number of blocks: with padding off, the output is as long as the input.
  Bytes out(plain_blocks.size());
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int written = 0;
  // Two-key triple DES in ECB mode with the cipher's 16-byte key and no IV.
  EVP_EncryptInit_ex(ctx, EVP_des_ede_ecb(), nullptr, cipher.GetKey().data(), nullptr);
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  // One update over all the blocks. With padding off and a multiple of 8 bytes, every block is
  // written here, so no final call is made.
  EVP_EncryptUpdate(ctx, out.data(), &written, plain_blocks.data(),
                    static_cast<int>(plain_blocks.size()));
  EVP_CIPHER_CTX_free(ctx);
  return out;
}

// Sizes around the size where the work is split, and uneven ones whose parts differ in length.
class LargeText : public testing::TestWithParam<std::size_t> {};

TEST_P(LargeText, IsTheSameBytesAsOneContext) {
  GameCipher cipher;
  cipher.DeriveKey(kGamePassphrase);
  const Bytes plain = NoiseBytes(GetParam());
  const Bytes envelope = Encipher(cipher, plain);
  // full is the length rounded down to whole blocks. The tail below 8 bytes goes into the count
  // block, so the envelope is full + 8 bytes: 262135 gives 262128 and 262136.
  const std::size_t full = plain.size() / 8 * 8;
  ASSERT_EQ(envelope.size(), full + 8);
  // Every whole block must match what one context gives, however the work is split.
  EXPECT_TRUE(std::equal(
      envelope.begin(), envelope.begin() + static_cast<std::ptrdiff_t>(full),
      OneContextEcb(cipher, Bytes(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(full)))
          .begin()));
  Bytes out = {0x42};  // deciphering appends
  cipher.DecipherStream(envelope, out);
  // The output keeps the 0x42 that was there and adds the plain text after it.
  ASSERT_EQ(out.size(), plain.size() + 1);
  EXPECT_EQ(out[0], 0x42);
  EXPECT_TRUE(std::equal(plain.begin(), plain.end(), out.begin() + 1));
}

TEST_P(LargeText, BadFinalCountFailsAndKeepsTheOutput) {
  GameCipher cipher;
  cipher.DeriveKey(kGamePassphrase);
  Bytes envelope = Encipher(cipher, NoiseBytes(GetParam()));
  // A final block whose count byte is 9, one above the largest valid count.
  const Bytes bad_final = EcbEncipher(cipher, {1, 2, 3, 4, 5, 6, 7, 9});
  // It overwrites the real final block and leaves every earlier block intact.
  std::copy(bad_final.begin(), bad_final.end(), envelope.end() - 8);
  Bytes out = {0x42};
  EXPECT_THROW(cipher.DecipherStream(envelope, out), CipherError);
  // Even after megabytes of good blocks, a failure leaves the output as it was.
  EXPECT_EQ(out, Bytes{0x42});
}

// Sizes just below, at and above 256 KiB, and two uneven sizes: 1024 * 1024 + 5 ends 5 bytes past
// a block boundary, and the last ends 3 bytes past one.
INSTANTIATE_TEST_SUITE_P(Sizes, LargeText,
                         testing::Values(256 * 1024 - 9, 256 * 1024 - 8, 256 * 1024,
                                         1024 * 1024 + 5, 3 * 1024 * 1024 + 7 * 8 + 3),
                         [](const auto& row) { return "bytes_" + std::to_string(row.param); });

// ---- The built-in key ----------------------------------------------------------------------

TEST(DeriveKey, BuiltInPassphraseKeyIsStable) {
  // Every game file depends on this value; a change here breaks them all.
  GameCipher cipher;
  cipher.DeriveKey(kGamePassphrase);
  // Compares through TwoKey, so both keys come back from GetKey the same way.
  EXPECT_EQ(cipher.GetKey(), TwoKey("24DF7705444D541F8DE3E906C3B09CF8").GetKey());
}

}  // namespace
}  // namespace tw::formats
