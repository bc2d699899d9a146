#include "formats/sha256.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tw::formats {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Text(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

// OpenSSL's digest of the same bytes, as the reference.
std::string ReferenceHex(const Bytes& bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr),
            1);
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    static constexpr char kHex[] = "0123456789abcdef";
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 0x0F]);
  }
  return hex;
}

TEST(Sha256, PublishedExamples) {
  EXPECT_EQ(Sha256Hex(Text("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Hex(Text("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(Sha256Hex({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

// Every length up to past the fourth block, so that each place the padding can fall (room
// for the length in the last block or not, a rest of none) is met, then a large buffer.
TEST(Sha256, EqualsTheReferenceAtEveryPaddingLength) {
  std::mt19937 random(27);
  Bytes bytes;
  for (std::size_t length = 0; length <= 260; ++length) {
    ASSERT_EQ(Sha256Hex(bytes), ReferenceHex(bytes)) << "length " << length;
    bytes.push_back(static_cast<std::uint8_t>(random()));
  }
  Bytes large(3 * 1024 * 1024 + 17);
  for (std::uint8_t& byte : large)
    byte = static_cast<std::uint8_t>(random());
  EXPECT_EQ(Sha256Hex(large), ReferenceHex(large));
}

}  // namespace
}  // namespace tw::formats
