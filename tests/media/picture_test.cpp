// Still pictures: every format decodes, the extension chooses the decoder (a metafile's header
// its kind), damaged and hostile files end in an error with the decoder's text, never a crash
// or a huge allocation.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <jerror.h>
#include <jpeglib.h>
#include <sys/stat.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/error.h"
#include "media/media_limits.h"
#include "media/picture.h"

namespace tw::media {
namespace {

const std::string kData = std::string(TW_TEST_DATA_DIR) + "/media/";

std::string LoadError(const std::string& path) {
  try {
    LoadPicture(path);
  } catch (const Error& error) {
    return error.what();
  }
  return "(no error)";
}

// Whether `pixel` is near `expected` (lossy formats move colours a little).
bool Near(QRgb pixel, QColor expected, int tolerance = 40) {
  return std::abs(qRed(pixel) - expected.red()) <= tolerance &&
         std::abs(qGreen(pixel) - expected.green()) <= tolerance &&
         std::abs(qBlue(pixel) - expected.blue()) <= tolerance && qAlpha(pixel) > 200;
}

struct FormatCase {
  const char* name;
  const char* file;
  int width;
  int height;
  QColor left;   // colour near the left edge, middle row
  QColor right;  // colour near the right edge, middle row
};

// hall.* is a 6x4 picture, left half red and right half blue; the metafiles draw a red
// 40x20 rectangle.
const FormatCase kFormats[] = {
    {"bitmap", "hall.bmp", 6, 4, Qt::red, Qt::blue},
    {"icon_resized_to_16", "hall.ico", 16, 16, Qt::red, Qt::blue},
    {"baseline_jpeg", "hall.jpg", 6, 4, Qt::red, Qt::blue},
    {"progressive_jpeg", "progressive.jpg", 6, 4, Qt::red, Qt::blue},
    {"cmyk_jpeg_inverted_by_its_writer", "cmyk.jpg", 6, 4, Qt::red, Qt::blue},
    {"jpeg_extension_in_capitals", "HALL.JPEG", 6, 4, Qt::red, Qt::blue},
    {"gif_as_still", "hall.gif", 6, 4, Qt::red, Qt::blue},
    {"gif_in_capitals_loads_as_still", "hall.GIF", 6, 4, Qt::red, Qt::blue},
    {"gif_animation_first_frame", "compose.gif", 4, 4, Qt::red, Qt::red},
    {"wmf_placeable", "hall.wmf", 40, 20, Qt::red, Qt::red},
    {"emf", "hall.emf", 40, 20, Qt::red, Qt::red},
    // A metafile is read as the kind it is, whatever its extension says.
    {"emf_named_wmf", "hall_enhanced.wmf", 40, 20, Qt::red, Qt::red},
    {"wmf_named_emf", "hall_placeable.emf", 40, 20, Qt::red, Qt::red},
};

class PictureFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(PictureFormatTest, DecodesAtNaturalSize) {
  const FormatCase& c = GetParam();
  const QImage image = LoadPicture(kData + c.file);
  ASSERT_EQ(image.width(), c.width);
  ASSERT_EQ(image.height(), c.height);
  const int y = c.height / 2;
  EXPECT_TRUE(Near(image.pixel(1, y), c.left)) << std::hex << image.pixel(1, y);
  EXPECT_TRUE(Near(image.pixel(c.width - 2, y), c.right))
      << std::hex << image.pixel(c.width - 2, y);
}

INSTANTIATE_TEST_SUITE_P(Rows, PictureFormatTest, testing::ValuesIn(kFormats),
                         [](const auto& row) { return std::string(row.param.name); });

struct ErrorCase {
  const char* name;
  std::string path;
  std::string message;
};

const ErrorCase kErrors[] = {
    {"unknown_extension", kData + "hall.png", "Unknown picture file extension (.png)"},
    {"no_extension", kData + "hall", "Unknown picture file extension (.)"},
    {"dot_in_directory_only", kData + "dir.d/hall", "Unknown picture file extension (.)"},
    {"missing_file", kData + "nothere.bmp", "Cannot open file " + kData + "nothere.bmp"},
    {"bitmap_that_is_text", kData + "not_a_bitmap.bmp", "Bitmap image is not valid"},
    {"truncated_jpeg", kData + "truncated.jpg", "JPEG error #" + std::to_string(JWRN_JPEG_EOF)},
    {"jpeg_beyond_side_limit", kData + "huge.jpg", "JPEG image is too large"},
    {"bitmap_beyond_side_limit", kData + "huge.bmp", "Bitmap image is too large"},
    {"gif_version_88a", kData + "unknown_version.gif", "Unknown GIF version"},
    {"gif_cut_before_first_frame", kData + "truncated.gif", "GIF encoded data is corrupt"},
    {"gif_screen_beyond_side_limit", kData + "huge_screen.gif", "GIF image is too large"},
};

class PictureErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(PictureErrorTest, ReportsTheText) {
  EXPECT_EQ(LoadError(GetParam().path), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Rows, PictureErrorTest, testing::ValuesIn(kErrors),
                         [](const auto& row) { return std::string(row.param.name); });

// Contents in the wrong format are the decoder's error, not a crash.
TEST(PictureDecodeTest, WrongContentsForEachFormat) {
  const std::vector<std::uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'};
  for (const PictureFormat format : {PictureFormat::Bitmap, PictureFormat::Icon, PictureFormat::Wmf,
                                     PictureFormat::Emf, PictureFormat::Jpeg, PictureFormat::Gif}) {
    EXPECT_THROW(DecodePicture(text, format), Error) << static_cast<int>(format);
    EXPECT_THROW(DecodePicture({}, format), Error) << static_cast<int>(format);
  }
}

// A progressive JPEG with one scan for each coefficient band of each component: a valid file
// that needs more scans than allowed.
std::vector<std::uint8_t> JpegWithScans(int bands) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long out_size = 0;
  jpeg_mem_dest(&cinfo, &out, &out_size);
  cinfo.image_width = 8;
  cinfo.image_height = 8;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  std::vector<jpeg_scan_info> scans;
  scans.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
  for (int component = 0; component < 3; ++component) {
    for (int band = 1; band <= 63; band += 63 / bands) {
      const int end = std::min(63, band + 63 / bands - 1);
      scans.push_back({1, {component, 0, 0, 0}, band, end, 0, 0});
    }
  }
  cinfo.scan_info = scans.data();
  cinfo.num_scans = static_cast<int>(scans.size());
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(8 * 3, 128);
  while (cinfo.next_scanline < 8) {
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&cinfo, &pointer, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::vector<std::uint8_t> bytes(out, out + out_size);
  jpeg_destroy_compress(&cinfo);
  std::free(out);
  return bytes;
}

TEST(PictureDecodeTest, JpegScanLimit) {
  EXPECT_NO_THROW(DecodePicture(JpegWithScans(9), PictureFormat::Jpeg));  // 28 scans
  try {
    DecodePicture(JpegWithScans(63), PictureFormat::Jpeg);  // 190 scans
    FAIL() << "no failure";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "JPEG image has too many scans (more than 100)");
  }
}

// Files that are no regular file, or too large to read, are refused before a byte is read:
// a FIFO would otherwise hold the player for ever, a huge file take its memory.
TEST(PictureHostileFileTest, FifoAndOversizedFileAreRefusedWithoutWaiting) {
  char pattern[] = "/tmp/tw-picture-XXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  const std::string fifo = dir + "/pipe.jpg";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string sparse = dir + "/sparse.jpg";
  std::filesystem::copy_file(kData + "hall.jpg", sparse);
  std::filesystem::resize_file(sparse, kMaxMediaFileBytes + 1);
  EXPECT_EQ(LoadError(fifo), "Cannot open file \"" + fifo + "\". It is not a regular file");
  EXPECT_EQ(LoadError(sparse), "File \"" + sparse + "\" is too large (257 MiB; at most 256 MiB)");
  std::filesystem::remove_all(dir);
}

TEST(PictureDecodeTest, ExtensionRule) {
  EXPECT_EQ(PictureExtension("a\\b.c\\pic"), "");
  EXPECT_EQ(PictureExtension("c:pic.Bmp"), "Bmp");
  EXPECT_EQ(PictureExtension("dir/x.tar.jpeg"), "jpeg");
  EXPECT_EQ(PictureExtension("pic."), "");
  EXPECT_EQ(PictureExtension("x.bmp"), "bmp");
}

}  // namespace
}  // namespace tw::media
