// The window layout a skin gives: the whole layout of the built-in skins and the demo's skin
// against golden files, and the rules by which one skin follows another.
#include "skin/window_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

#include "skin_layout/layout_text.h"
#include "skin_layout/skin_model.h"

namespace tw::skin {
namespace {

using testing::ArchiveSkinModel;
using testing::ControlText;
using testing::LayoutText;
using testing::PictureLine;
using testing::SkinModel;

// A skin whose whole layout is kept in tests/data/skin_layout/<name>.txt. Setting
// TW_UPDATE_GOLDEN=1 writes the layout there instead of comparing.
struct GoldenCase {
  // Names both the test row, through the name generator below, and the golden file that is read or
  // written, so each row needs its own name, valid in a gtest test name.
  const char* name;
  const char* archive;  // in the source tree; nullptr: an empty skin
};

// Lets gtest print a row by its name alone when it reports a failure.
std::ostream& operator<<(std::ostream& os, const GoldenCase& c) {
  return os << c.name;
}

// Each row becomes one test. A new row fails until its golden file exists; one run with
// TW_UPDATE_GOLDEN set writes that file.
const GoldenCase kGoldenCases[] = {
    {"empty_skin", nullptr},
    {"default_skin", "resources/zazud.ski"},
    {"demo_jesien_skin", "demo/skin/jesien.ski"},
};

class GoldenLayouts : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenLayouts, MatchTheirFileByteForByte) {
  const GoldenCase& c = GetParam();
  // A null archive gives the model of empty skin text, so the first row records the design layout
  // with no skin content applied over it.
  const formats::IniFile model = c.archive == nullptr ? SkinModel("") : ArchiveSkinModel(c.archive);
  // The skin is resolved over DesignLayout() and the whole result is rendered to text, so a change
  // to any control shows as a difference from the file.
  const std::string actual = LayoutText(ResolveLayout(DesignLayout(), model));
  const std::string path =
      std::string(TW_TEST_DATA_DIR) + "/skin_layout/" + std::string(c.name) + ".txt";
  // Only the variable's presence is tested: any value, even 0, makes the test write instead of
  // compare.
  if (std::getenv("TW_UPDATE_GOLDEN") != nullptr) {
    // Binary mode keeps the bytes on disk exactly as later compared, with no line-ending
    // translation.
    std::ofstream(path, std::ios::binary) << actual;
    // GTEST_SKIP returns from the test body, so a run that writes never compares against what it
    // has just written, and the skip reports which file it wrote.
    GTEST_SKIP() << "wrote " << path;
  }
  const auto golden = testing::FileBytes(path);
  // Compared as strings rather than byte vectors, so that gtest shows the differing text.
  EXPECT_EQ(actual, std::string(golden.begin(), golden.end()))
      << "the layout differs from " << path << "; if the change is meant, rewrite it with "
      << "TW_UPDATE_GOLDEN=1 and review the difference";
}

// The row's name becomes the test's suffix, as in
// Rows/GoldenLayouts.MatchTheirFileByteForByte/default_skin.
INSTANTIATE_TEST_SUITE_P(Rows, GoldenLayouts, ::testing::ValuesIn(kGoldenCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A skin applied over the layout of another, and one control's line afterwards.
struct FollowCase {
  const char* name;
  // Skin text resolved over DesignLayout() first.
  std::string first;
  // Skin text resolved over the result of first; the row checks what this skin overrides and what
  // it keeps.
  std::string second;
  // The one control whose ControlText is compared with expected.
  Control control;
  std::string expected;
};

std::ostream& operator<<(std::ostream& os, const FollowCase& c) {
  return os << c.name;
}

// The 400x300 mask and the 200x150 background, shared by several rows and tests below.
const std::string kMask = PictureLine("Maska", "mask_400x300.bmp");
const std::string kBackground = PictureLine("Skin", "background_200x150.jpg");

// Worked numbers: in mask_larger_than_a_screen, offset 6 + 2 * 18 = 42 skips the six characters of
// "Maska=" and then two hex digits for each of the bitmap's first 18 bytes, reaching its width;
// "01200000" read little-endian is 0x2001 = 8193. For PicturePages, S=200 and W=100 less a border
// of 6 on each side give 188x88 at 6,6; a border of 30 around a 20x10 frame leaves 0x0. The
// int-limit row shows L, T and S clamped to -1048576, 1048576 and 16777215, and W=-5 to 0.
const FollowCase kFollowCases[] = {
    {"usable_mask_sizes_the_window_whatever_w_and_h_say", "",
     "[Skin]\nEn=1\nW=900\nH=700\n" + kMask, Control::Window, "Window [Skin] 0,0 400x300"},
    {"mask_that_is_no_bitmap_keeps_the_size", "[Skin]\nEn=1\n" + kMask,
     "[Skin]\nEn=1\n" + PictureLine("Maska", "button_blue_30x20.jpg"), Control::Window,
     "Window [Skin] 0,0 400x300"},
    {"mask_larger_than_a_screen_keeps_the_size", "[Skin]\nW=500\n",
     "[Skin]\nEn=1\n" + PictureLine("Maska", "mask_400x300.bmp")
                            .replace(
                                // The width in the bitmap's header: 400 becomes 8193.
                                6 + 2 * 18, 8, "01200000"),
     Control::Window, "Window [Skin] 0,0 500x364"},
    {"unshaped_window_takes_w_and_h", "[Skin]\nEn=1\n" + kMask, "[Skin]\nW=500\nH=200\n",
     Control::Window, "Window [Skin] 0,0 500x200"},
    {"button_takes_its_pictures_size", "",
     "[P2]\nT=5\nL=6\n" + PictureLine("MP1", "button_blue_30x20.jpg"), Control::Choice2,
     "Choice2 [P2] 6,5 30x20 picture jpeg 30x20 536 bytes highlight BUT22 27x25"},
    {"damaged_button_picture_falls_back_to_the_built_in_face",
     "[PClose]\n" + PictureLine("MP1", "button_green_44x26.jpg"),
     "[PClose]\n" + PictureLine("MP1", "truncated.jpg") + "MP2=ZZZZ\n", Control::CloseButton,
     "CloseButton [PClose] 464,16 27x25 picture BUTC 27x25 highlight BUTC2 27x25"},
    {"banner_icon_falls_back_to_the_transparent_triangle", "",
     "[PUwaga]\nT=340\nL=48\nMP1=FFD8FFD9\n", Control::BannerIcon,
     "BannerIcon [PUwaga] 48,340 25x25 picture BUTUWAGA 17x17 transparent"},
    {"picture_pages_fill_the_frame_inside_its_border", "",
     "[PRys]\nS=200\nW=100\nBorder=6\nRColor=clBlack\n", Control::PicturePages,
     "PicturePages 6,6 188x88 fill #000000"},
    {"border_wider_than_the_frame_leaves_no_pages", "", "[PRys]\nS=20\nW=10\nBorder=30\n",
     Control::PicturePages, "PicturePages 30,30 0x0 fill #808080"},
    {"font_size_zero_keeps_the_size", "[L2]\nFSize=14\n", "[L2]\nFSize=0\nFName=\n",
     Control::ChoiceLabel2, "ChoiceLabel2 [L2] 42,42 size follows text font '' 14pt 19px #000000"},
    {"negative_font_size_sets_the_pixel_height", "", "[OP1]\nFSize=-12\nFColor=clBtnText\n",
     Control::NodeText,
     "NodeText [OP1] 24,49 209x88 sunken fill #FFFFFF font 'Arial' 16px system 18"},
    {"positions_and_sizes_at_the_int_limits_are_bounded", "",
     "[PMove]\nL=-2147483648\nT=2147483647\nS=2147483647\nW=-5\n", Control::DragStrip,
     "DragStrip [PMove] -1048576,1048576 16777215x0"},
    {"colour_error_keeps_every_later_control", "[OP1]\nT=7\nFSize=12\n",
     "[PC1]\nT=100\nColor=\n[OP1]\nT=60\n", Control::NodeText,
     "NodeText [OP1] 24,7 209x88 sunken fill #FFFFFF font 'Arial' 12pt 16px #000000 (not reached)"},
    {"colour_error_keeps_the_keys_after_it_in_its_section", "[PC1]\nColor=clRed\n",
     "[PC1]\nT=100\nBorder=3\nColor=\n", Control::ActionPanel,
     "ActionPanel [PC1] 24,100 209x153 border 3 fill #FF0000"},
};

class FollowingSkins : public ::testing::TestWithParam<FollowCase> {};

// Resolving twice shows how one skin follows another. A key the second skin omits or gives an
// unusable value for keeps the first skin's result, as when W=500 from the first survives a mask
// whose width is patched past the screen.
TEST_P(FollowingSkins, GiveTheControlItsState) {
  const FollowCase& c = GetParam();
  const WindowLayout first = ResolveLayout(DesignLayout(), SkinModel(c.first));
  EXPECT_EQ(ControlText(ResolveLayout(first, SkinModel(c.second)), c.control), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, FollowingSkins, ::testing::ValuesIn(kFollowCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(WindowLayout, MaskThatIsNoBitmapGivesTitleBarAndKeepsTheBackground) {
  const WindowLayout shaped =
      ResolveLayout(DesignLayout(), SkinModel("[Skin]\nEn=1\n" + kMask + kBackground));
  // An assertion, because if the first mask were not taken, the later checks of what the damaged
  // skin keeps would test nothing.
  ASSERT_TRUE(shaped.shaped);
  EXPECT_EQ(testing::PictureText(shaped.background), "jpeg 200x150 849 bytes");
  const WindowLayout damaged =
      ResolveLayout(shaped, SkinModel("[Skin]\nEn=1\n" + PictureLine("Maska", "not_jpeg.png") +
                                      PictureLine("Skin", "truncated.jpg")));
  // A PNG mask gives no outline, so the window loses its shape and its shape bits are emptied
  // rather than kept from the earlier skin.
  EXPECT_FALSE(damaged.shaped);
  EXPECT_TRUE(damaged.shape.bits.empty());
  EXPECT_EQ(damaged.background, shaped.background) << "a damaged background keeps the old one";
  // An empty skin over the damaged layout still carries the background that the shaped skin gave.
  const WindowLayout plain = ResolveLayout(damaged, SkinModel(""));
  EXPECT_EQ(plain.background, shaped.background) << "an unshaped window reads none";
}

// The front end decides which pictures are usable (the desktop: those its decoder takes);
// the layout follows it for every picture.
TEST(WindowLayout, MeasureDecidesWhichPicturesAreUsable) {
  const std::string skin = "[Skin]\nEn=1\n" + kMask + kBackground + "[P1]\n" +
                           PictureLine("MP1", "button_blue_30x20.jpg");
  // A measure that refuses every picture, passed as ResolveLayout's third argument, stands for a
  // front end whose decoder takes nothing.
  const auto refuse_all = [](std::span<const std::uint8_t>) -> std::optional<PictureSize> {
    return std::nullopt;
  };
  const WindowLayout layout = ResolveLayout(DesignLayout(), SkinModel(skin), refuse_all);
  // With no picture usable, the background stays empty and the button keeps its built-in faces
  // BUT1 and BUT12 in the design rectangle 464,16 27x25.
  EXPECT_TRUE(layout.background.Empty());
  EXPECT_EQ(ControlText(layout, Control::Choice1),
            "Choice1 [P1] 464,16 27x25 picture BUT1 27x25 highlight BUT12 27x25");
  EXPECT_TRUE(layout.shaped) << "the mask is read by the layout itself";
}

TEST(WindowLayout, ColourErrorIsReportedAndMarksWhatWasReached) {
  // FColor=black is no number, so resolving fails at [OP1], while the [Skin] key before it still
  // takes effect.
  const WindowLayout layout =
      ResolveLayout(DesignLayout(), SkinModel("[Skin]\nW=500\n[OP1]\nFColor=black\n"));
  ASSERT_TRUE(layout.failure.has_value());
  EXPECT_EQ(layout.failure->message, "'black' is not a valid integer value");
  EXPECT_EQ(layout[Control::Window].rect.width, 500);
  // The controls reached before the error are marked applied, NodeText among them though its
  // section held the error; the controls after it are not.
  for (Control reached : {Control::Window, Control::ActionPanel, Control::NodeText}) {
    EXPECT_TRUE(layout[reached].applied) << ControlName(reached);
  }
  for (Control kept :
       {Control::PictureFrame, Control::PicturePages, Control::CloseButton, Control::Inventory}) {
    EXPECT_FALSE(layout[kept].applied) << ControlName(kept);
  }
}

}  // namespace
}  // namespace tw::skin
