// Metafiles: our own bounds checks refuse every count, offset and size that would lead the
// libraries outside a record or the file, and accept the same records when they are sound; the
// sandboxed decoder draws what the libraries draw in-process (texts in any code page too),
// survives a decoder that crashes, hangs or writes to standard error, and cannot open a file or
// a socket.

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryFile>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "media/metafile.h"
#include "media/metafile_check.h"
#include "media/metafile_sandbox.h"
#include "media/picture.h"

namespace tw::media {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

const std::string kData = std::string(TW_TEST_DATA_DIR) + "/media/";

// Text in metafiles needs Qt's fonts in this process (for the in-process comparison).
class GuiEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "metafile_test";
    static char* argv[] = {name, nullptr};
    m_application = std::make_unique<QGuiApplication>(argc, argv);
  }
  void TearDown() override { m_application.reset(); }

 private:
  std::unique_ptr<QGuiApplication> m_application;
};
testing::Environment* const kGui = testing::AddGlobalTestEnvironment(new GuiEnvironment);

Bytes ReadFixture(const std::string& name) {
  QFile file(QString::fromStdString(kData + name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  const QByteArray data = file.readAll();
  return Bytes(data.begin(), data.end());
}

void Put16(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void Put32(Bytes& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}
void PutBytes(Bytes& out, const Bytes& more) {
  out.insert(out.end(), more.begin(), more.end());
}

// A packed bitmap: the 40-byte header, `table` colour entries, then `bits` bytes of pixels.
Bytes Dib(std::int32_t width, std::int32_t height, std::uint16_t bit_count, std::uint32_t table,
          std::uint32_t bits, std::uint32_t compression = 0, std::uint32_t image_size = 0) {
  Bytes out;
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, bit_count);
  Put32(out, compression);
  Put32(out, image_size);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, table);
  Put32(out, 0);
  out.resize(out.size() + 4 * table + bits, 0x40);
  return out;
}

// ---- Windows metafiles, built record by record.

// One record: its size in words, the function, then `words` (and `tail`, padded to a word).
Bytes WmfRecord(std::uint16_t function, const std::vector<std::int32_t>& words,
                const Bytes& tail = {}) {
  Bytes params;
  for (const std::int32_t word : words)
    Put16(params, static_cast<std::uint32_t>(word));
  PutBytes(params, tail);
  if (params.size() % 2 != 0)
    params.push_back(0);
  Bytes out;
  Put32(out, static_cast<std::uint32_t>(3 + params.size() / 2));
  Put16(out, function);
  PutBytes(out, params);
  return out;
}

// A placeable 40x20 metafile holding `records`, a red brush as object 0, and the end record.
Bytes Wmf(const std::vector<Bytes>& records, std::uint16_t units_per_inch = 96) {
  Bytes body;
  PutBytes(body, WmfRecord(0x020B, {0, 0}));
  PutBytes(body, WmfRecord(0x020C, {20, 40}));
  PutBytes(body, WmfRecord(0x02FC, {0, 0x00FF, 0, 0}));  // CREATEBRUSHINDIRECT: solid red
  PutBytes(body, WmfRecord(0x012D, {0}));
  for (const Bytes& record : records)
    PutBytes(body, record);
  PutBytes(body, WmfRecord(0x0000, {}));
  // The largest record's size in words, as the first word of each record gives it.
  std::uint32_t largest = 7;  // the brush
  for (const Bytes& record : records)
    largest = std::max<std::uint32_t>(largest, record[0] | (record[1] << 8) | (record[2] << 16));
  Bytes out;
  Put32(out, 0x9AC6CDD7);
  Put16(out, 0);
  for (const std::uint32_t bound : {0u, 0u, 40u, 20u})
    Put16(out, bound);
  Put16(out, units_per_inch);
  Put32(out, 0);
  Put16(out, 0);  // checksum: the library does not look at it
  Put16(out, 1);
  Put16(out, 9);
  Put16(out, 0x0300);
  Put32(out, static_cast<std::uint32_t>((18 + body.size()) / 2));
  Put16(out, 2);  // objects
  Put32(out, largest);
  Put16(out, 0);
  PutBytes(out, body);
  return out;
}

Bytes WithoutPlaceableHeader(const Bytes& wmf) {
  return Bytes(wmf.begin() + 22, wmf.end());
}

Bytes WmfWithout(Bytes wmf, std::size_t bytes_cut_from_end) {
  wmf.resize(wmf.size() - bytes_cut_from_end);
  return wmf;
}

// A metafile with a comment record carrying `text` (the fault markers of the test helper).
Bytes WmfWithComment(const std::string& text) {
  const Bytes data(text.begin(), text.end());
  return Wmf({WmfRecord(0x0626, {15, static_cast<std::int32_t>(data.size())}, data),
              WmfRecord(0x041B, {20, 40, 0, 0})});
}

// Red text in a font of `charset` (a LOGFONT character set) at 2,15, as TEXTOUT draws it.
Bytes WmfWithText(const std::string& text, std::uint8_t charset) {
  Bytes font;  // height, width, escapement, orientation, weight; then the byte fields
  for (const std::int32_t value : {-14, 0, 0, 0, 400})
    Put16(font, static_cast<std::uint32_t>(value));
  PutBytes(font, {0, 0, 0, charset, 0, 0, 0, 0});
  std::string face = "Arial";
  face.resize(32, '\0');
  PutBytes(font, Bytes(face.begin(), face.end()));
  Bytes text_out(text.begin(), text.end());
  if (text_out.size() % 2 != 0)
    text_out.push_back(0);
  Put16(text_out, 15);
  Put16(text_out, 2);
  Bytes red;
  Put32(red, 0x000000FF);
  return Wmf({WmfRecord(0x02FB, {}, font), WmfRecord(0x012D, {1}), WmfRecord(0x0209, {}, red),
              WmfRecord(0x0521, {static_cast<std::int32_t>(text.size())}, text_out)});
}

// Pixels of `image` that are clearly red.
int RedPixels(const QImage& image) {
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      red += qRed(image.pixel(x, y)) > 200 && qAlpha(image.pixel(x, y)) > 200 ? 1 : 0;
  return red;
}

struct CheckCase {
  const char* name;
  Bytes bytes;
  bool sound;
};

std::vector<CheckCase> WmfCases() {
  return {
      {"hall_fixture", ReadFixture("hall.wmf"), true},
      {"text_fixture", ReadFixture("text.wmf"), true},
      {"without_placeable_header", WithoutPlaceableHeader(ReadFixture("hall.wmf")), true},
      {"rectangle", Wmf({WmfRecord(0x041B, {20, 40, 0, 0})}), true},
      {"rectangle_short_of_its_corners", Wmf({WmfRecord(0x041B, {20, 40})}), false},
      {"polygon", Wmf({WmfRecord(0x0324, {3, 0, 0, 40, 0, 20, 20})}), true},
      {"polygon_count_beyond_record", Wmf({WmfRecord(0x0324, {100, 0, 0, 40, 0})}), false},
      {"polygon_negative_count", Wmf({WmfRecord(0x0324, {-1, 0, 0})}), false},
      {"polypolygon", Wmf({WmfRecord(0x0538, {2, 1, 1, 5, 5, 6, 6})}), true},
      {"polypolygon_counts_beyond_record", Wmf({WmfRecord(0x0538, {2, 1, 900, 5, 5, 6, 6})}),
       false},
      {"polypolygon_count_list_beyond_record", Wmf({WmfRecord(0x0538, {40, 1})}), false},
      {"text_out", Wmf({WmfRecord(0x0521, {3}, {'a', 'b', 'c', 0, 5, 0, 5, 0})}), true},
      {"text_length_beyond_record", Wmf({WmfRecord(0x0521, {300}, {'a', 'b', 5, 0, 5, 0})}), false},
      {"ext_text_out_with_rectangle",
       Wmf({WmfRecord(0x0A32, {5, 5, 2, 2, 0, 0, 9, 9}, {'h', 'i'})}), true},
      {"ext_text_out_rectangle_missing", Wmf({WmfRecord(0x0A32, {5, 5, 2, 2}, {'h', 'i'})}), false},
      {"palette_entries", Wmf({WmfRecord(0x00F7, {0x300, 2, 0, 0, 0, 0})}), true},
      {"palette_entries_beyond_record", Wmf({WmfRecord(0x00F7, {0x300, 50, 0, 0})}), false},
      {"escape_count_beyond_record", Wmf({WmfRecord(0x0626, {15, 400, 0})}), false},
      {"region_one_scan",
       Wmf({WmfRecord(0x06FF, {0, 6, 0, 0, 30, 1, 2, 0, 0, 9, 9, 2, 0, 9, 0, 9, 2})}), true},
      {"region_scans_beyond_record",
       Wmf({WmfRecord(0x06FF, {0, 6, 0, 0, 30, 7, 2, 0, 0, 9, 9, 2, 0, 9, 0, 9, 2})}), false},
      {"region_scan_values_beyond_record",
       Wmf({WmfRecord(0x06FF, {0, 6, 0, 0, 30, 1, 2, 0, 0, 9, 9, 200, 0, 9})}), false},
      {"select_object_beyond_table", Wmf({WmfRecord(0x012D, {5})}), false},
      {"fill_region_brush_beyond_table", Wmf({WmfRecord(0x0228, {0, 9})}), false},
      {"dib_stretch",
       Wmf({WmfRecord(0x0B41, {0x20, 0xCC, 2, 2, 0, 0, 20, 40, 0, 0}, Dib(2, 2, 24, 0, 16))}),
       true},
      {"dib_rows_beyond_record",
       Wmf({WmfRecord(0x0B41, {0x20, 0xCC, 9, 9, 0, 0, 20, 40, 0, 0}, Dib(9, 9, 24, 0, 20))}),
       false},
      {"dib_colour_table_beyond_record",
       Wmf({WmfRecord(0x0F43, {0x20, 0xCC, 0, 2, 2, 0, 0, 20, 40, 0, 0}, Dib(2, 2, 8, 0, 8))}),
       false},
      {"dib_palette_indices_fit",
       Wmf({WmfRecord(0x0F43, {0x20, 0xCC, 1, 2, 2, 0, 0, 20, 40, 0, 0}, Dib(2, 2, 8, 128, 8))}),
       true},
      {"dib_wider_than_any_picture",
       Wmf({WmfRecord(0x0940, {0x20, 0xCC, 0, 0, 1, 1, 0, 0}, Dib(100000, 1, 1, 2, 4))}), false},
      {"dib_bit_count_unknown",
       Wmf({WmfRecord(0x0940, {0x20, 0xCC, 0, 0, 1, 1, 0, 0}, Dib(1, 1, 7, 0, 4))}), false},
      {"dib_rle_size_beyond_record",
       Wmf({WmfRecord(0x0940, {0x20, 0xCC, 0, 0, 1, 1, 0, 0}, Dib(4, 4, 8, 1, 8, 1, 900))}), false},
      {"dib_bit_blt_without_bitmap", Wmf({WmfRecord(0x0940, {0x20, 0xCC, 0, 0, 0, 1, 1, 0, 0})}),
       true},
      {"record_size_below_its_header", WmfWithout(Wmf({Bytes{2, 0, 0, 0, 0x1B, 0x04}}), 0), false},
      {"record_beyond_file", WmfWithout(Wmf({WmfRecord(0x041B, {20, 40, 0, 0})}), 10), false},
      {"no_end_record", WmfWithout(Wmf({}), 6), false},
      {"placeable_zero_units_per_inch", Wmf({}, 0), false},
      {"empty", Bytes{}, false},
      {"text_not_a_metafile", Bytes{'n', 'o', 't', ' ', 'w', 'm', 'f'}, false},
  };
}

class WmfCheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(WmfCheckTest, AcceptsOnlySoundRecords) {
  EXPECT_EQ(WmfIsWellFormed(GetParam().bytes), GetParam().sound);
}

INSTANTIATE_TEST_SUITE_P(Rows, WmfCheckTest, testing::ValuesIn(WmfCases()),
                         [](const auto& row) { return std::string(row.param.name); });

// A record whose size runs past the largest one the header announces, and a header whose
// largest record is longer than the file.
TEST(WmfCheckTest, RecordSizesKeepToTheHeader) {
  Bytes wmf = Wmf({WmfRecord(0x041B, {20, 40, 0, 0})});
  EXPECT_TRUE(WmfIsWellFormed(wmf));
  Bytes smaller_largest = wmf;
  smaller_largest[22 + 12] = 4;  // largest record: 4 words, but the brush takes 7
  EXPECT_FALSE(WmfIsWellFormed(smaller_largest));
  Bytes larger_largest = wmf;
  larger_largest[22 + 15] = 0x40;  // a largest record of a gigaword
  EXPECT_FALSE(WmfIsWellFormed(larger_largest));
  Bytes header_size = wmf;
  header_size[22 + 2] = 10;  // the header is nine words
  EXPECT_FALSE(WmfIsWellFormed(header_size));
}

// ---- Enhanced metafiles, built record by record.

Bytes EmfRecord(std::uint32_t type, const Bytes& payload) {
  Bytes out;
  Put32(out, type);
  Put32(out, static_cast<std::uint32_t>(8 + payload.size()));
  PutBytes(out, payload);
  return out;
}

Bytes Words32(const std::vector<std::uint32_t>& values) {
  Bytes out;
  for (const std::uint32_t value : values)
    Put32(out, value);
  return out;
}

struct EmfHeader {
  std::uint16_t handles = 2;
  std::u16string description;                // with its terminators; empty for none
  std::uint32_t description_offset = 0;      // 0: right after the fixed fields
  std::uint32_t description_characters = 0;  // 0: its length
};

// A 40x20 metafile: the header, `records`, and the end record.
Bytes Emf(const std::vector<Bytes>& records, const EmfHeader& header = {}) {
  Bytes body;
  for (const Bytes& record : records)
    PutBytes(body, record);
  PutBytes(body, EmfRecord(14, Words32({0, 16, 20})));
  Bytes description;
  for (const char16_t c : header.description)
    Put16(description, c);
  while (description.size() % 4 != 0)
    description.push_back(0);
  const std::uint32_t header_size = static_cast<std::uint32_t>(88 + description.size());
  Bytes out;
  Put32(out, 1);
  Put32(out, header_size);
  PutBytes(out, Words32({0, 0, 39, 19, 0, 0, 1058, 529, 0x464D4520, 0x10000}));
  Put32(out, static_cast<std::uint32_t>(header_size + body.size()));
  Put32(out, static_cast<std::uint32_t>(records.size() + 2));
  Put16(out, header.handles);
  Put16(out, 0);
  const auto characters = static_cast<std::uint32_t>(header.description.size());
  Put32(out, header.description_characters != 0 ? header.description_characters : characters);
  Put32(out, characters == 0 && header.description_offset == 0
                 ? 0
                 : (header.description_offset != 0 ? header.description_offset : 88));
  PutBytes(out, Words32({0, 96, 96, 25, 25}));
  PutBytes(out, description);
  PutBytes(out, body);
  return out;
}

// EMR_EXTTEXTOUTW with `characters` characters at `string_offset` and advances at
// `advances_offset`, and `extra` bytes after the fixed part.
Bytes TextOut(std::uint32_t characters, std::uint32_t string_offset, std::uint32_t advances_offset,
              std::size_t extra) {
  Bytes payload = Words32({0, 0, 40, 20, 1, 0x3F800000, 0x3F800000, 5, 15, characters,
                           string_offset, 0, 0, 0, 40, 20, advances_offset});
  payload.resize(payload.size() + extra, 'a');
  return EmfRecord(84, payload);
}

// EMR_EXTTEXTOUTW whose text block leaves its rectangle out: "hi" at `string_offset`, two
// advances at `advances_offset`.
Bytes TextOutWithoutRectangle(std::uint32_t characters, std::uint32_t string_offset,
                              std::uint32_t advances_offset) {
  Bytes payload = Words32({0, 0, 40, 20, 1, 0x3F800000, 0x3F800000, 5, 15, characters,
                           string_offset, 0x100, advances_offset});
  PutBytes(payload, Bytes{'h', 0, 'i', 0});
  PutBytes(payload, Words32({8, 8}));
  return EmfRecord(84, payload);
}

// EMR_STRETCHDIBITS with `dib` packed after the fixed part; header and bits sizes as given
// (0: as the bitmap's parts are).
Bytes StretchDiBits(const Bytes& dib, std::uint32_t info_size, std::uint32_t bits_size) {
  const std::uint32_t header = 40 + (dib[14] <= 8 ? 4u * (dib[32] | (dib[33] << 8)) : 0u);
  Bytes payload =
      Words32({0, 0, 40, 20, 0, 0, 0, 0, 2, 2, 80, info_size != 0 ? info_size : header, 80 + header,
               bits_size != 0 ? bits_size : static_cast<std::uint32_t>(dib.size()) - header, 0,
               0xCC0020, 40, 20});
  PutBytes(payload, dib);
  return EmfRecord(81, payload);
}

// An empty metafile whose end record claims `entries` palette entries right after its fields.
Bytes EndWithPalette(std::uint8_t entries) {
  Bytes emf = Emf({});
  emf[emf.size() - 12] = entries;
  return emf;
}

// A description with the terminators that its literal spells out.
template <std::size_t N>
std::u16string Text16(const char16_t (&literal)[N]) {
  return std::u16string(literal, N - 1);
}

std::vector<CheckCase> EmfCases() {
  return {
      {"hall_fixture", ReadFixture("hall.emf"), true},
      {"text_fixture", ReadFixture("text.emf"), true},
      {"description_at_the_end_fixture", ReadFixture("emf_description_at_end.emf"), false},
      {"description", Emf({}, {2, Text16(u"Tool\0Picture\0\0"), 0, 0}), true},
      {"description_without_terminator", Emf({}, {2, Text16(u"ToolPict"), 0, 0}), false},
      {"description_beyond_header", Emf({}, {2, Text16(u"Tool\0\0"), 0, 400}), false},
      {"description_offset_inside_fixed_fields", Emf({}, {2, Text16(u"Tool\0\0"), 40, 0}), false},
      {"description_offset_without_characters", Emf({}, {2, u"", 88, 0}), false},
      {"polygon", Emf({EmfRecord(3, Words32({0, 0, 40, 20, 3, 0, 0, 40, 0, 20, 20}))}), true},
      {"polygon_count_beyond_record", Emf({EmfRecord(3, Words32({0, 0, 40, 20, 90, 0, 0}))}),
       false},
      {"polygon16_count_beyond_record", Emf({EmfRecord(86, Words32({0, 0, 40, 20, 9, 0}))}), false},
      {"polypolygon", Emf({EmfRecord(8, Words32({0, 0, 40, 20, 2, 3, 1, 2, 0, 0, 1, 1, 2, 2}))}),
       true},
      {"polypolygon_counts_more_than_points",
       Emf({EmfRecord(8, Words32({0, 0, 40, 20, 2, 3, 1, 9, 0, 0, 1, 1, 2, 2}))}), false},
      {"text", Emf({TextOut(2, 76, 80, 12)}), true},
      {"text_string_beyond_record", Emf({TextOut(20, 76, 0, 4)}), false},
      {"text_string_offset_beyond_record", Emf({TextOut(1, 5000, 0, 4)}), false},
      {"text_advances_beyond_record", Emf({TextOut(2, 76, 80, 4)}), false},
      {"text_without_rectangle", Emf({TextOutWithoutRectangle(2, 60, 64)}), true},
      {"text_without_rectangle_advances_beyond_record", Emf({TextOutWithoutRectangle(2, 60, 400)}),
       false},
      {"stretch_di_bits", Emf({StretchDiBits(Dib(2, 2, 24, 0, 16), 0, 0)}), true},
      {"bitmap_bits_short_of_its_rows", Emf({StretchDiBits(Dib(2, 2, 24, 0, 16), 0, 8)}), false},
      {"bitmap_header_beyond_record", Emf({StretchDiBits(Dib(2, 2, 24, 0, 16), 400, 0)}), false},
      {"bitmap_colour_table_beyond_header", Emf({StretchDiBits(Dib(2, 2, 8, 4, 8), 44, 0)}), false},
      {"object_index_beyond_table", Emf({EmfRecord(37, Words32({7}))}), false},
      {"stock_object", Emf({EmfRecord(37, Words32({0x80000005}))}), true},
      {"brush_index_beyond_table", Emf({EmfRecord(39, Words32({9, 0, 0xFF, 0}))}), false},
      {"region", Emf({EmfRecord(75, Words32({48, 5, 32, 1, 1, 16, 0, 0, 9, 9, 0, 0, 9, 9}))}),
       true},
      {"region_rectangles_beyond_data",
       Emf({EmfRecord(75, Words32({48, 5, 32, 1, 4, 64, 0, 0, 9, 9, 0, 0, 9, 9}))}), false},
      {"gradient",
       Emf({EmfRecord(118, Words32({0, 0, 9, 9, 2, 1, 0, 0, 0, 0, 0, 9, 9, 0, 0, 0, 1}))}), true},
      {"gradient_index_beyond_vertices",
       Emf({EmfRecord(118, Words32({0, 0, 9, 9, 2, 1, 0, 0, 0, 0, 0, 9, 9, 0, 0, 0, 7}))}), false},
      {"emf_plus_comment",
       Emf({EmfRecord(70, Words32({20, 0x2B464D45, 0x00014001, 16, 4, 0xDBC01002}))}), true},
      {"emf_plus_record_beyond_comment",
       Emf({EmfRecord(70, Words32({20, 0x2B464D45, 0x00014001, 64, 4, 0xDBC01002}))}), false},
      {"comment_beyond_record", Emf({EmfRecord(70, Words32({900, 0}))}), false},
      {"end_palette_beyond_record", EndWithPalette(5), false},
      {"end_without_palette", EndWithPalette(0), true},
      {"rectangle_short_of_its_corners", Emf({EmfRecord(43, Words32({0, 0}))}), false},
      {"second_header", Emf({EmfRecord(1, Bytes(80, 0))}), false},
      {"record_size_below_its_header", Emf({Words32({43, 4})}), false},
      {"no_end_record", WmfWithout(Emf({}), 20), false},
      {"empty", Bytes{}, false},
  };
}

class EmfCheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(EmfCheckTest, AcceptsOnlySoundRecords) {
  EXPECT_EQ(EmfIsWellFormed(GetParam().bytes), GetParam().sound);
}

INSTANTIATE_TEST_SUITE_P(Rows, EmfCheckTest, testing::ValuesIn(EmfCases()),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- The sandbox.

std::string DecodeError(const std::string& file) {
  try {
    LoadPicture(kData + file);
  } catch (const Error& error) {
    return error.what();
  }
  return "(no error)";
}

// The player refuses the over-reading EMF with the one metafile text, in the sandbox and out.
TEST(MetafileSandboxTest, OverReadingEmfIsRefused) {
  EXPECT_EQ(DecodeError("emf_description_at_end.emf"), kMetafileInvalidText);
  EXPECT_THROW(DecodeEmf(ReadFixture("emf_description_at_end.emf")), Error);
  // Refused by our check in the player, before any helper is asked.
  MetafileSandbox no_helper("/nonexistent/helper", 1000ms);
  EXPECT_EQ(no_helper.Run(MetafileKind::Emf, ReadFixture("emf_description_at_end.emf")).outcome,
            MetafileOutcome::kRefused);
}

// The sandbox draws exactly what the libraries draw in this process, text included.
TEST(MetafileSandboxTest, DrawsWhatTheLibrariesDraw) {
  MetafileSandbox sandbox(TW_METAFILE_HELPER_PATH, 10000ms);
  for (const char* file : {"hall.wmf", "text.wmf", "hall.emf", "text.emf"}) {
    const Bytes bytes = ReadFixture(file);
    const bool wmf = std::string(file).ends_with(".wmf");
    const MetafileResult result = sandbox.Run(wmf ? MetafileKind::Wmf : MetafileKind::Emf, bytes);
    ASSERT_EQ(result.outcome, MetafileOutcome::kDecoded) << file;
    const QImage here = wmf ? DecodeWmf(bytes) : DecodeEmf(bytes);
    EXPECT_EQ(result.image, here.convertToFormat(QImage::Format_ARGB32_Premultiplied)) << file;
  }
  // A metafile without the placeable header takes its size from its own window.
  const MetafileResult plain =
      sandbox.Run(MetafileKind::Wmf, WithoutPlaceableHeader(ReadFixture("hall.wmf")));
  ASSERT_EQ(plain.outcome, MetafileOutcome::kDecoded);
  EXPECT_FALSE(plain.image.isNull());
  // The text is there: some pixels of the text are red.
  EXPECT_GT(RedPixels(sandbox.Decode(MetafileKind::Wmf, ReadFixture("text.wmf"))), 20);
}

// Texts in the games' own code page and texts with XML's special characters are drawn, not
// taken for a broken picture or for markup.
TEST(MetafileSandboxTest, TextsOfAnyBytesAreDrawn) {
  MetafileSandbox sandbox(TW_METAFILE_HELPER_PATH, 10000ms);
  const struct {
    const char* text;
    std::uint8_t charset;
  } texts[] = {
      {"\xAF\xF3\xB3w", 238},      // "Żółw" in Windows-1250
      {"\xAF\xF3\xB3w", 1},        // the same as the system's code page
      {"a<b&c", 238},              // markup characters
      {"<image href='x'/>", 238},  // would be an element of its own
  };
  for (const auto& [text, charset] : texts) {
    const Bytes bytes = WmfWithText(text, charset);
    const MetafileResult result = sandbox.Run(MetafileKind::Wmf, bytes);
    ASSERT_EQ(result.outcome, MetafileOutcome::kDecoded) << text;
    EXPECT_GT(RedPixels(result.image), 10) << text;
    EXPECT_EQ(result.image, DecodeWmf(bytes).convertToFormat(QImage::Format_ARGB32_Premultiplied))
        << text;
  }
}

// A decoder that crashes or hangs is that metafile's error; the next metafile decodes.
TEST(MetafileSandboxTest, CrashingAndHangingDecodersEndInTheError) {
  MetafileSandbox sandbox(TW_METAFILE_TEST_HELPER_PATH, 1500ms);
  const Bytes hall = ReadFixture("hall.wmf");
  EXPECT_EQ(sandbox.Run(MetafileKind::Wmf, WmfWithComment("tw-test-fault:crash")).outcome,
            MetafileOutcome::kCrashed);
  EXPECT_EQ(sandbox.Run(MetafileKind::Wmf, hall).outcome, MetafileOutcome::kDecoded);
  EXPECT_EQ(sandbox.Run(MetafileKind::Wmf, WmfWithComment("tw-test-fault:hang")).outcome,
            MetafileOutcome::kTimedOut);
  EXPECT_EQ(sandbox.Run(MetafileKind::Wmf, hall).outcome, MetafileOutcome::kDecoded);
  try {
    sandbox.Decode(MetafileKind::Wmf, WmfWithComment("tw-test-fault:crash"));
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), kMetafileInvalidText);
  }
}

// The decoder cannot open a file or a socket; the production helper has no such test hook.
TEST(MetafileSandboxTest, DecoderCannotOpenFiles) {
  MetafileSandbox test_sandbox(TW_METAFILE_TEST_HELPER_PATH, 5000ms);
  const Bytes probe = WmfWithComment("tw-test-fault:open");
  const MetafileResult result = test_sandbox.Run(MetafileKind::Wmf, probe);
  EXPECT_EQ(result.outcome, MetafileOutcome::kOpenDenied);
  EXPECT_EQ(result.detail, EPERM);
  MetafileSandbox sandbox(TW_METAFILE_HELPER_PATH, 5000ms);
  EXPECT_EQ(sandbox.Run(MetafileKind::Wmf, probe).outcome, MetafileOutcome::kDecoded);
}

// The libraries write warnings to standard error (font lookups that fail in the shut-off
// decoder, for one). A player whose standard error is a file must still get its pictures: the
// decoder may not grow files, and the kernel ends a process that tries.
TEST(MetafileSandboxTest, DecodersSurviveStandardErrorInAFile) {
  QTemporaryFile log;
  ASSERT_TRUE(log.open());
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  ASSERT_GE(saved, 0);
  ASSERT_EQ(dup2(log.handle(), STDERR_FILENO), STDERR_FILENO);
  std::vector<MetafileOutcome> outcomes;
  {
    // Helpers started now write to the file too.
    MetafileSandbox sandbox(TW_METAFILE_HELPER_PATH, 10000ms);
    MetafileSandbox test_sandbox(TW_METAFILE_TEST_HELPER_PATH, 10000ms);
    for (const char* file : {"text.wmf", "text.emf", "emf_text_fallback_font.emf"}) {
      const bool wmf = std::string(file).ends_with(".wmf");
      outcomes.push_back(
          sandbox.Run(wmf ? MetafileKind::Wmf : MetafileKind::Emf, ReadFixture(file)).outcome);
    }
    outcomes.push_back(
        test_sandbox.Run(MetafileKind::Wmf, WmfWithComment("tw-test-fault:stderr")).outcome);
  }
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  EXPECT_EQ(outcomes, std::vector<MetafileOutcome>(4, MetafileOutcome::kDecoded));
}

// A helper that cannot be started is the error too, not a failure of the player.
TEST(MetafileSandboxTest, MissingHelperIsTheError) {
  MetafileSandbox sandbox("/nonexistent/helper", 1000ms);
  EXPECT_EQ(sandbox.Run(MetafileKind::Wmf, ReadFixture("hall.wmf")).outcome,
            MetafileOutcome::kNoHelper);
  EXPECT_THROW(sandbox.Decode(MetafileKind::Wmf, ReadFixture("hall.wmf")), Error);
}

}  // namespace
}  // namespace tw::media
