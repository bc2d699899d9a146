/*
 * Exercises ZipReader on archives made by real tools, on byte-patched copies of them and on an
 * archive built in code. Extract looks each member up twice, once through the silent ExtractMember
 * and once through ExtractMemberOrThrow, so every case checks what both paths return and which
 * ArchiveError code the throwing path reports. The patch helpers locate the end record and the
 * central record and write little-endian fields in place. Each table row therefore names one
 * mutation and the result it must produce.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/error.h"
#include "formats/zip_bytes.h"
#include "formats/zip_limits.h"
#include "formats/zip_reader.h"

namespace tw::formats {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Fixtures live under the build-supplied TW_TEST_DATA_DIR; a missing file is reported as a failure
// and yields an empty byte vector.
Bytes ReadFixture(const std::string& name) {
  std::ifstream in(std::string(TW_TEST_DATA_DIR) + "/zip/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes SkinSource() {
  return ReadFixture("skin_source.txt");
}

std::string AsText(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// What the player reads (silent) and what the tool learns (the error code, 0 for none).
struct Extraction {
  // Both vectors are checked against the same expectation, so any disagreement between the two
  // paths shows up as a mismatch.
  Bytes silent;
  Bytes thrown;
  int code = 0;
};

// Open sits outside the try, so an error it raises leaves this helper; only errors from
// ExtractMemberOrThrow are turned into code.
Extraction Extract(const Bytes& archive, const std::string& member = "skin.ski") {
  ZipReader reader;
  reader.Open(archive);
  Extraction result;
  reader.ExtractMember(member, result.silent);
  try {
    reader.ExtractMemberOrThrow(member, result.thrown);
  } catch (const ArchiveError& e) {
    result.code = e.Code();
  }
  return result;
}

std::size_t EndRecordAt(const Bytes& archive) {
  // The loop starts one past the last offset where a whole end record fits and decrements before
  // each check. The first offset read is therefore size minus kEndRecordSize and the last is 0,
  // which scans backwards past any trailing bytes.
  for (std::size_t at = archive.size() - kEndRecordSize + 1; at-- > 0;) {
    if (ReadU32(archive, at) == kEndRecordSignature) {
      return at;
    }
  }
  // Reaching here fails the test but still returns an offset, so the mutation can go on.
  ADD_FAILURE() << "no end record";
  return 0;
}

std::size_t CentralRecordAt(const Bytes& archive) {
  // Offset 16 of the end record holds the start of the central directory, which is where the first
  // central record sits.
  return ReadU32(archive, EndRecordAt(archive) + 16);
}

// ZIP fields are little-endian, so 0x1234 is stored as 0x34 followed by 0x12.
void PutU16(Bytes& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  // The low half is written first, so the 32-bit value also lands in little-endian order.
  PutU16(bytes, at, static_cast<std::uint16_t>(value));
  PutU16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

// ---- Archives made by real tools ----

enum class Expect { kSkinSource, kNothing };

struct FixtureCase {
  const char* name;
  const char* file;
  Expect expect;
  int code;  // what ExtractMemberOrThrow reports; 0 for nothing
};

// Each row names a fixture, whether both paths must return the skin source text, and the code the
// throwing path must report. Rows that expect nothing with code 0 are lookups that simply find no
// member.
const FixtureCase kFixtureCases[] = {
    {"deflated_member", "deflated.ski", Expect::kSkinSource, 0},
    {"stored_member", "stored.ski", Expect::kSkinSource, 0},
    {"encrypted_check_byte_from_time", "encrypted.ski", Expect::kSkinSource, 0},
    {"encrypted_check_byte_from_crc", "encrypted_crc_check.ski", Expect::kSkinSource, 0},
    {"encrypted_stored_member", "encrypted_stored.ski", Expect::kSkinSource, 0},
    {"streamed_member_with_data_descriptor", "streamed_encrypted.ski", Expect::kSkinSource, 0},
    {"name_differs_in_letter_case", "upper_case_name.ski", Expect::kSkinSource, 0},
    {"trailing_bytes_and_wrong_entry_count", "trailing_bytes_wrong_count.ski", Expect::kSkinSource,
     0},
    {"over_long_name_beside_member", "long_name.ski", Expect::kSkinSource, 0},
    {"other_password", "wrong_password.ski", Expect::kNothing, kWrongPassword},
    {"member_under_directory_prefix", "under_directory.ski", Expect::kNothing, 0},
    {"no_skin_member", "no_skin_member.ski", Expect::kNothing, 0},
    // 7-Zip marks Deflate64 as version 2.1, which is refused before the method is looked at.
    {"deflate64_needs_newer_version", "deflate64.ski", Expect::kNothing, kNewerVersionRequired},
    {"deflate64_method", "deflate64_version20.ski", Expect::kNothing, kUnsupportedMethod},
};

class FixtureTest : public testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureTest, ExtractsWhatThePlayerWouldRead) {
  const FixtureCase& c = GetParam();
  const Extraction result = Extract(ReadFixture(c.file));
  // Both paths are compared with the same expected bytes, so a silent success paired with a thrown
  // failure would fail the test.
  const Bytes expected = c.expect == Expect::kSkinSource ? SkinSource() : Bytes{};
  EXPECT_EQ(AsText(result.silent), AsText(expected));
  EXPECT_EQ(AsText(result.thrown), AsText(expected));
  EXPECT_EQ(result.code, c.code);
}

INSTANTIATE_TEST_SUITE_P(Rows, FixtureTest, testing::ValuesIn(kFixtureCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ZipReader, LaterOfTwoSameNamedRecordsWins) {
  // duplicate_names.ski holds two records with the same name, and the expected text is the later
  // record's.
  const Extraction result = Extract(ReadFixture("duplicate_names.ski"));
  EXPECT_EQ(AsText(result.silent), "[Okno]\r\nWersja=druga\r\n");
}

TEST(ZipReader, OverLongNameIsLeftOutOfTheDirectory) {
  ZipReader reader;
  reader.Open(ReadFixture("long_name.ski"));
  // Only one entry is counted, so the over-long name takes no directory slot, while the other name
  // is still found.
  EXPECT_EQ(reader.ItemCount(), 1u);
  EXPECT_TRUE(reader.HasMember("SKIN.ski"));
}

TEST(ZipReader, TextFileIsNotAPkZipFile) {
  ZipReader reader;
  try {
    reader.Open(ReadFixture("text_file.ski"));
    FAIL() << "opened a text file";
  } catch (const ArchiveError& e) {
    EXPECT_EQ(e.Code(), kNotPkZip);
    EXPECT_STREQ(e.what(), "Invalid file - not a PKZip file");
    // ErrorReportText adds a closing full stop to the raw message; the two expectations differ
    // only by that stop.
    EXPECT_EQ(ErrorReportText(e.what()), "Invalid file - not a PKZip file.");
  }
}

TEST(ZipReader, EmptyFileIsAnEmptyDirectory) {
  ZipReader reader;
  // An empty input opens without error, unlike the four-byte file in the end-record table. The
  // throwing lookup of an absent member then adds nothing and throws nothing.
  reader.Open({});
  EXPECT_EQ(reader.ItemCount(), 0u);
  Bytes buffer;
  reader.ExtractMemberOrThrow("skin.ski", buffer);
  EXPECT_TRUE(buffer.empty());
}

TEST(ZipReader, ExtractionAppendsToTheBuffer) {
  ZipReader reader;
  reader.Open(ReadFixture("deflated.ski"));
  // The byte already in the buffer survives, which shows that extraction appends rather than
  // replaces.
  Bytes buffer{'x'};
  reader.ExtractMember("skin.ski", buffer);
  EXPECT_EQ(AsText(buffer), "x" + AsText(SkinSource()));
}

// ---- The end-record search ----

struct OpenCase {
  const char* name;
  // Edits the deflated.ski bytes before opening. The opens flag says whether the member must then
  // extract as usual or Open must fail with kNotPkZip.
  void (*mutate)(Bytes&);
  bool opens;
};

// Further rows: 3000 trailing bytes still open; a comment length of 7 with nothing after it fails;
// cutting 10 bytes leaves no whole end record; a four-byte file fails; a damaged central signature
// fails; a directory offset 30 bytes before the end leaves 8 bytes before the end record, too few
// for a 46-byte central record.
const OpenCase kOpenCases[] = {
    {"comment_found_by_backward_search",
     [](Bytes& a) {
       // The last two bytes are the end record's comment length, which presumes the fixture has no
       // comment. With a length of 5 and five bytes appended, the record no longer ends the file
       // and must be found by searching backwards.
       PutU16(a, a.size() - 2, 5);
       a.insert(a.end(), {'h', 'e', 'l', 'l', 'o'});
     },
     true},
    {"trailing_bytes_beyond_first_window", [](Bytes& a) { a.insert(a.end(), 3000, 'z'); }, true},
    {"comment_longer_than_what_follows", [](Bytes& a) { PutU16(a, a.size() - 2, 7); }, false},
    {"no_end_record_but_pk_at_start", [](Bytes& a) { a.resize(a.size() - 10); }, false},
    {"short_file_starting_with_pk", [](Bytes& a) { a.resize(4); }, false},
    {"central_record_signature_damaged", [](Bytes& a) { a[CentralRecordAt(a) + 2] = 'X'; }, false},
    {"central_record_cut_by_end_record",
     [](Bytes& a) { PutU32(a, EndRecordAt(a) + 16, static_cast<std::uint32_t>(a.size() - 30)); },
     false},
    {"zero_entry_count_with_records",
     [](Bytes& a) {
       // Both entry counts are set to 0, yet the member still opens, so the reader finds the
       // records without relying on these counts.
       PutU16(a, EndRecordAt(a) + 8, 0);
       PutU16(a, EndRecordAt(a) + 10, 0);
     },
     true},
};

class OpenTest : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenTest, FindsTheEndRecordOrFailsWithCode28) {
  Bytes archive = ReadFixture("deflated.ski");
  GetParam().mutate(archive);
  // Failing rows are checked on Open alone, while passing rows must yield the full skin through
  // the silent path.
  if (GetParam().opens) {
    EXPECT_EQ(AsText(Extract(archive).silent), AsText(SkinSource()));
  } else {
    ZipReader reader;
    try {
      reader.Open(archive);
      FAIL() << "opened";
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.Code(), kNotPkZip);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, OpenTest, testing::ValuesIn(kOpenCases),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Damaged members: silent for the player, a reason for the tool ----

struct MemberCase {
  const char* name;
  const char* file;
  void (*mutate)(Bytes&);
  int code;
  bool keeps_output;  // a CRC failure keeps the whole output
};

// Offsets follow the ZIP layout. In the central record, +6 is the version needed, +16 the CRC, +20
// the compressed size and +42 the local header offset. The local header starts at byte 0, with its
// signature at 0, flags at 6 and method at 8. A bad local header offset reports kNotPkZip, while a
// bad size reports kMemberDataOutOfRange.
const MemberCase kMemberCases[] = {
    {"version_needed_above_20", "deflated.ski",
     [](Bytes& a) { PutU16(a, CentralRecordAt(a) + 6, 21); }, kNewerVersionRequired, false},
    {"crc_mismatch", "deflated.ski",
     [](Bytes& a) { PutU32(a, CentralRecordAt(a) + 16, 0x12345678); }, kFailedCrcCheck, true},
    {"local_header_signature_damaged", "deflated.ski", [](Bytes& a) { a[2] = 'X'; }, kNotPkZip,
     false},
    {"local_header_offset_past_end", "deflated.ski",
     [](Bytes& a) { PutU32(a, CentralRecordAt(a) + 42, 0xFFFFFFF0u); }, kNotPkZip, false},
    {"compressed_size_past_end", "deflated.ski",
     [](Bytes& a) { PutU32(a, CentralRecordAt(a) + 20, 0x7FFFFFFF); }, kMemberDataOutOfRange,
     false},
    {"method_from_local_header_unsupported", "deflated.ski", [](Bytes& a) { PutU16(a, 8, 6); },
     kUnsupportedMethod, false},
    {"invalid_deflate_block_type", "deflated.ski", [](Bytes& a) { a[30 + 8] = 0x07; },
     kDamagedMemberData, false},
    {"deflate_stream_cut_short", "deflated.ski",
     [](Bytes& a) { PutU32(a, CentralRecordAt(a) + 20, 40); }, kDamagedMemberData, false},
    {"encrypted_size_below_header", "encrypted_crc_check.ski",
     [](Bytes& a) { PutU32(a, CentralRecordAt(a) + 20, 11); }, kMemberDataOutOfRange, false},
    // With the descriptor flag cleared the check byte must come from the CRC, which Info-ZIP's
    // header did not use: a reader that ignores the flag would accept it.
    {"check_byte_source_follows_local_flag", "encrypted.ski", [](Bytes& a) { PutU16(a, 6, 1); },
     kWrongPassword, false},
};

class MemberTest : public testing::TestWithParam<MemberCase> {};

TEST_P(MemberTest, FailsSilentlyWithTheRightReason) {
  const MemberCase& c = GetParam();
  Bytes archive = ReadFixture(c.file);
  c.mutate(archive);
  // In the deflate row, byte 38 is the first byte of data, after the 30-byte local header and the
  // 8-byte name; 0x07 sets the final bit and block type 3, which Deflate reserves. In the
  // encrypted row, a size of 11 is one byte short of the 12-byte encryption header.
  const Extraction result = Extract(archive);
  EXPECT_EQ(result.code, c.code);
  const Bytes expected = c.keeps_output ? SkinSource() : Bytes{};
  EXPECT_EQ(AsText(result.silent), AsText(expected));
  EXPECT_EQ(AsText(result.thrown), AsText(expected));
}

INSTANTIATE_TEST_SUITE_P(Rows, MemberTest, testing::ValuesIn(kMemberCases),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Limits ----

TEST(ZipReader, ZipBombEndsAtTheDeclaredSize) {
  // 8 MiB of zeros whose records declare 1000 bytes (and the CRC of those 1000).
  const Extraction result = Extract(ReadFixture("zip_bomb.ski"));
  // The declared size is the limit here: the stream's zeros stop at 1000 bytes, and since the CRC
  // matches those bytes no error is reported.
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.silent, Bytes(1000, 0));
}

// One deflated member of `size` zeros declaring `declared` bytes, built here because a file
// large enough to pass the output cap would not be a small fixture.
Bytes ZerosArchive(std::size_t size, std::uint32_t declared) {
  const Bytes zeros(size, 0);
  z_stream zs{};
  // Window bits of -15 produce raw deflate with no zlib header or trailer, the form a ZIP member
  // stores.
  EXPECT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound gives room for the whole output, so a single Z_FINISH call must reach
  // Z_STREAM_END.
  Bytes data(deflateBound(&zs, zeros.size()));
  zs.next_in = const_cast<Bytef*>(zeros.data());
  zs.avail_in = static_cast<uInt>(zeros.size());
  zs.next_out = data.data();
  zs.avail_out = static_cast<uInt>(data.size());
  EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
  // Trims the buffer to the bytes deflate actually wrote.
  data.resize(zs.total_out);
  deflateEnd(&zs);

  Bytes a;
  const std::string name = "skin.ski";
  // The fields from version needed through extra length are identical in the local header and the
  // central record, so one lambda writes both; declared goes into the uncompressed-size slot.
  auto common = [&] {
    AppendU16(a, 20);
    AppendU16(a, 0);
    AppendU16(a, 8);
    AppendU32(a, 0);  // time and date
    AppendU32(a, 0);  // CRC: wrong on purpose, the output is cut anyway
    AppendU32(a, static_cast<std::uint32_t>(data.size()));
    AppendU32(a, declared);
    AppendU16(a, static_cast<std::uint16_t>(name.size()));
    AppendU16(a, 0);
  };
  AppendU32(a, kLocalHeaderSignature);
  common();
  a.insert(a.end(), name.begin(), name.end());
  a.insert(a.end(), data.begin(), data.end());
  // The directory starts right after the member data, and this offset goes into the end record.
  const auto directory = static_cast<std::uint32_t>(a.size());
  AppendU32(a, kCentralRecordSignature);
  // In the central record this extra field is the version made by, which comes before the shared
  // fields.
  AppendU16(a, 20);
  common();
  AppendU16(a, 0);  // comment length
  AppendU16(a, 0);  // disk number start
  AppendU16(a, 0);  // internal attributes
  AppendU32(a, 0);  // external attributes
  AppendU32(a, 0);  // local header offset
  a.insert(a.end(), name.begin(), name.end());
  // The directory size covers only the one central record, from its signature to the end of its
  // name.
  const auto directory_size = static_cast<std::uint32_t>(a.size()) - directory;
  AppendU32(a, kEndRecordSignature);
  AppendU16(a, 0);  // this disk
  AppendU16(a, 0);  // directory disk
  AppendU16(a, 1);  // entries on this disk
  AppendU16(a, 1);  // entries in total
  AppendU32(a, directory_size);
  AppendU32(a, directory);
  // A comment length of 0 keeps the end record as the last bytes of the file.
  AppendU16(a, 0);
  return a;
}

TEST(ZipReader, OutputNeverExceedsTheHardCap) {
  // The member holds 1 MiB more than kMaxMemberOutput and declares the largest 32-bit size, so
  // only the cap can stop it. Output is cut at exactly the cap, and the zero CRC then fails; as
  // the member table shows for crc_mismatch, a CRC failure keeps the output.
  const Extraction result = Extract(ZerosArchive(kMaxMemberOutput + 1024 * 1024, 0xFFFFFFFFu));
  EXPECT_EQ(result.code, kFailedCrcCheck);
  EXPECT_EQ(result.silent.size(), kMaxMemberOutput);
}

// Every prefix and every single-byte change of a real archive either opens or fails with an
// ArchiveError; under a sanitizer this also shows no read leaves the buffer.
TEST(ZipReader, DamagedArchivesNeverEscapeAsOtherFailures) {
  const Bytes original = ReadFixture("encrypted_crc_check.ski");
  // Extract catches errors from the throwing lookup itself, so only errors from Open reach this
  // lambda, and those must carry kNotPkZip; any other exception type escapes and fails the test.
  auto exercise = [](const Bytes& archive) {
    try {
      Extract(archive);
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.Code(), kNotPkZip);
    }
  };
  // Lengths run from 0 up to one less than the full size, so every proper prefix is tried.
  for (std::size_t length = 0; length < original.size(); ++length) {
    exercise(Bytes(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(length)));
  }
  for (std::size_t at = 0; at < original.size(); ++at) {
    Bytes damaged = original;
    // XOR with a nonzero value always alters the byte, so each position is damaged exactly once.
    damaged[at] ^= 0xA5;
    exercise(damaged);
  }
}

}  // namespace
}  // namespace tw::formats
