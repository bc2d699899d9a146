// Metafile texts reach the SVG as UTF-8 in the code page of their font, with nothing in them
// that XML would read as markup.

#include <gtest/gtest.h>

#include <string>

#include "media/wmf_text.h"

namespace tw::media {
namespace {

struct TextCase {
  const char* name;
  std::string bytes;
  unsigned charset;
  std::string svg;
};

class WmfTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(WmfTextTest, IsUtf8CharacterData) {
  EXPECT_EQ(WmfTextAsSvg(GetParam().bytes, GetParam().charset), GetParam().svg);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WmfTextTest,
    testing::Values(
        TextCase{"ascii", "Zaba!!", 0, "Zaba!!"},
        // "Żółw" in Windows-1250, as EASTEUROPE_CHARSET and as DEFAULT_CHARSET say it.
        TextCase{"eastern_europe", "\xAF\xF3\xB3w", 238, "\xC5\xBB\xC3\xB3\xC5\x82w"},
        TextCase{"default", "\xAF\xF3\xB3w", 1, "\xC5\xBB\xC3\xB3\xC5\x82w"},
        // ANSI_CHARSET is Windows-1252: the euro sign, "é", and a byte it leaves undefined.
        TextCase{"ansi", "\x80\xE9\x81", 0, "\xE2\x82\xAC\xC3\xA9\xEF\xBF\xBD"},
        TextCase{"markup", "<image href=\"x\"/>&amp;", 238,
                 "&lt;image href=&quot;x&quot;/&gt;&amp;amp;"},
        TextCase{"control_characters", std::string("a\x01\x1F\tb", 5), 238, "a  \tb"},
        TextCase{"empty", "", 238, ""}),
    [](const testing::TestParamInfo<TextCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tw::media
