/*
 * Checks PackSkinArchive by reading its output back with ZipReader and by inspecting header fields
 * at fixed offsets. Each table row is packed plain or encrypted, and the reader must return
 * exactly the packed bytes with ItemCount 1. A second test checks that the local header, the
 * central record and the end record agree with one another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/zip_bytes.h"
#include "formats/zip_limits.h"
#include "formats/zip_reader.h"
#include "formats/zip_writer.h"

namespace tw::formats {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes SampleSkin() {
  std::string text = "[Okno]\r\nTlo=tlo.bmp\r\n";
  for (int i = 0; i < 50; ++i) {
    text += "Przycisk" + std::to_string(i) + "=" + std::to_string(i * 3) + ",10,32,32\r\n";
  }
  text += "Tytul=\xA3\xF3\x64\xBC\r\n";  // Windows-1250 bytes pass through unchanged
  return Bytes(text.begin(), text.end());
}

struct PackCase {
  const char* name;
  Bytes skin;
  bool encrypt;
};

// The empty row covers packing zero bytes with encryption on.
const PackCase kPackCases[] = {
    {"encrypted_skin", SampleSkin(), true},
    {"plain_skin", SampleSkin(), false},
    {"empty_skin_encrypted", {}, true},
};

class PackTest : public testing::TestWithParam<PackCase> {};

TEST_P(PackTest, ReaderGetsTheSkinBack) {
  const PackCase& c = GetParam();
  const Bytes archive = PackSkinArchive(c.skin, c.encrypt);
  ZipReader reader;
  reader.Open(archive);
  EXPECT_EQ(reader.ItemCount(), 1u);
  Bytes out;
  // No password is set, so the reader's default must open the encrypted rows.
  reader.ExtractMemberOrThrow("skin.ski", out);
  EXPECT_EQ(out, c.skin);
}

TEST_P(PackTest, HeadersDescribeOneDeflatedMember) {
  const PackCase& c = GetParam();
  const Bytes archive =
      PackSkinArchive(c.skin, c.encrypt, MakeDosTimestamp(2003, 6, 17, 14, 3, 52));
  const std::uint16_t flags = c.encrypt ? kFlagEncrypted : 0;
  ASSERT_EQ(ReadU32(archive, 0), kLocalHeaderSignature);
  EXPECT_EQ(ReadU16(archive, 4), 20);
  EXPECT_EQ(ReadU16(archive, 6), flags);
  EXPECT_EQ(ReadU16(archive, 8), kMethodDeflated);
  // A DOS time packs hours, minutes and halved seconds: 14<<11 is 0x7000, 3<<5 is 0x60 and 52/2 is
  // 0x1A, which sum to 0x707A.
  EXPECT_EQ(ReadU16(archive, 10), 0x707A);  // 14:03:52
  EXPECT_EQ(ReadU16(archive, 12), 0x2ED1);  // 2003-06-17
  EXPECT_EQ(ReadU32(archive, 22), c.skin.size());
  EXPECT_EQ(std::string(archive.begin() + 30, archive.begin() + 38), "skin.ski");

  // The end record must fill the last kEndRecordSize bytes, so the writer adds no archive comment.
  const std::size_t end = archive.size() - kEndRecordSize;
  ASSERT_EQ(ReadU32(archive, end), kEndRecordSignature);
  EXPECT_EQ(ReadU16(archive, end + 8), 1);
  EXPECT_EQ(ReadU16(archive, end + 10), 1);
  const std::size_t central = ReadU32(archive, end + 16);
  // The directory must end exactly where the end record starts.
  EXPECT_EQ(central + ReadU32(archive, end + 12), end);
  ASSERT_EQ(ReadU32(archive, central), kCentralRecordSignature);
  EXPECT_EQ(ReadU16(archive, central + 8), flags);
  EXPECT_EQ(ReadU32(archive, central + 16), ReadU32(archive, 14));  // the same CRC
  // 38 is the 30-byte local header plus the 8-byte name, so the compressed data must fill
  // everything up to the directory and the local header has no extra field.
  EXPECT_EQ(ReadU32(archive, central + 20), central - 38);          // data fills the gap
  EXPECT_EQ(ReadU32(archive, central + 42), 0u);
}

INSTANTIATE_TEST_SUITE_P(Rows, PackTest, testing::ValuesIn(kPackCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ZipWriter, EncryptedArchiveNeedsThePlayersPassword) {
  const Bytes archive = PackSkinArchive(SampleSkin(), true);
  ZipReader reader;
  // With a different Password, the silent path must return nothing for the encrypted member.
  reader.Password = "another password";
  reader.Open(archive);
  Bytes out;
  reader.ExtractMember("skin.ski", out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace tw::formats
