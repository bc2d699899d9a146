/*
 * Builds a one-member skin archive in memory. PackSkinArchive checks the size, takes the CRC-32 of
 * the plain bytes, compresses them with DeflateRaw and, when asked, prefixes and enciphers them.
 * It then writes the local header, the data, one central record and the end record, in that order.
 * AppendCommonFields writes the run of fields both headers share, so the two always agree on
 * flags, sizes and CRC.
 */
#include "formats/zip_writer.h"

#include <zlib.h>

#include <algorithm>
#include <random>

#include "base/error.h"
#include "formats/pkware_crypt.h"
#include "formats/zip_bytes.h"
#include "formats/zip_limits.h"
#include "formats/zip_reader.h"

namespace tw::formats {
namespace {

constexpr std::uint16_t kVersion20 = 20;
// Negative window bits make zlib write raw Deflate without its own header and checksum, which is
// the form ZIP method 8 stores.
constexpr int kRawDeflateWindowBits = -15;
constexpr int kDeflateMemLevel = 8;

std::vector<std::uint8_t> DeflateRaw(std::span<const std::uint8_t> input) {
  z_stream zs{};
  if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, kRawDeflateWindowBits, kDeflateMemLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    throw tw::Error("Cannot start the compressor");
  }
  // deflateBound sizes the buffer for the worst case, so a single Z_FINISH call can end the
  // stream; any result short of Z_STREAM_END is treated as failure.
  std::vector<std::uint8_t> out(deflateBound(&zs, static_cast<uLong>(input.size())));
  zs.next_in = const_cast<Bytef*>(input.data());
  zs.avail_in = static_cast<uInt>(input.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  if (result != Z_STREAM_END) {
    throw tw::Error("Cannot compress the skin file");
  }
  return out;
}

// The fields the local header and the central record share, from "version needed" on.
void AppendCommonFields(std::vector<std::uint8_t>& out, std::uint16_t flags, DosTimestamp when,
                        std::uint32_t crc, std::uint32_t compressed, std::uint32_t size) {
  AppendU16(out, kVersion20);
  AppendU16(out, flags);
  AppendU16(out, kMethodDeflated);
  AppendU16(out, when.time);
  AppendU16(out, when.date);
  AppendU32(out, crc);
  AppendU32(out, compressed);
  AppendU32(out, size);
  AppendU16(out, static_cast<std::uint16_t>(kSkinMemberName.size()));
  AppendU16(out, 0);  // extra field length
}

}  // namespace

DosTimestamp MakeDosTimestamp(int year, int month, int day, int hour, int minute, int second) {
  // Only the year is clamped: 1979 becomes 1980, which is stored as 0 in the seven year bits.
  year = std::clamp(year, 1980, 2107);
  DosTimestamp stamp;
  stamp.date = static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
  // DOS time counts in two-second steps, so second 59 is stored as 29.
  stamp.time = static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
  return stamp;
}

std::vector<std::uint8_t> PackSkinArchive(std::span<const std::uint8_t> skin_file, bool encrypt,
                                          DosTimestamp modified) {
  if (skin_file.size() > kMaxMemberOutput) {
    throw tw::Error("The skin file is too large for a skin archive");
  }
  const auto size = static_cast<std::uint32_t>(skin_file.size());
  // crc32(0, nullptr, 0) yields zlib's starting value, and the CRC covers the uncompressed bytes,
  // which are the ones checked after decoding.
  const auto crc = static_cast<std::uint32_t>(
      crc32(crc32(0, nullptr, 0), skin_file.data(), static_cast<uInt>(skin_file.size())));
  std::vector<std::uint8_t> data = DeflateRaw(skin_file);

  std::uint16_t flags = 0;
  if (encrypt) {
    flags |= kFlagEncrypted;
    // Random header bytes, then the check byte: the CRC's high byte, since the CRC is known
    // before the header is written (no data descriptor).
    std::vector<std::uint8_t> header(kEncryptionHeaderSize);
    std::random_device random;
    std::uniform_int_distribution<int> byte(0, 255);
    std::generate(header.begin(), header.end() - 1,
                  [&] { return static_cast<std::uint8_t>(byte(random)); });
    header.back() = static_cast<std::uint8_t>(crc >> 24);
    // The header and the compressed data are enciphered as one stream, header first, since each
    // byte changes the keys used for the next.
    header.insert(header.end(), data.begin(), data.end());
    PkwareKeys(kSkinPassword).Encrypt(header);
    data = std::move(header);
  }
  // Taken after encryption, so the stored compressed size includes the encryption header.
  const auto compressed = static_cast<std::uint32_t>(data.size());

  std::vector<std::uint8_t> archive;
  AppendU32(archive, kLocalHeaderSignature);
  AppendCommonFields(archive, flags, modified, crc, compressed, size);
  archive.insert(archive.end(), kSkinMemberName.begin(), kSkinMemberName.end());
  archive.insert(archive.end(), data.begin(), data.end());

  const auto directory_at = static_cast<std::uint32_t>(archive.size());
  AppendU32(archive, kCentralRecordSignature);
  AppendU16(archive, kVersion20);  // version made by: 2.0, MS-DOS attributes
  AppendCommonFields(archive, flags, modified, crc, compressed, size);
  AppendU16(archive, 0);  // comment length
  AppendU16(archive, 0);  // disk number start
  AppendU16(archive, 0);  // internal attributes
  AppendU32(archive, 0);  // external attributes
  // Zero because the only local header begins the archive.
  AppendU32(archive, 0);  // local header offset
  archive.insert(archive.end(), kSkinMemberName.begin(), kSkinMemberName.end());
  // The directory size spans the central record from its signature through the member name.
  const auto directory_size = static_cast<std::uint32_t>(archive.size()) - directory_at;

  AppendU32(archive, kEndRecordSignature);
  AppendU16(archive, 0);  // this disk
  AppendU16(archive, 0);  // directory disk
  AppendU16(archive, 1);  // entries on this disk
  AppendU16(archive, 1);  // entries in total
  AppendU32(archive, directory_size);
  // The end record points back to the directory by its offset from the start of the archive.
  AppendU32(archive, directory_at);
  AppendU16(archive, 0);  // comment length
  return archive;
}

}  // namespace tw::formats
