// The zoom's steps and its scaling of lengths and rectangles.
#include <gtest/gtest.h>

#include "app/widgets/zoom_steps.h"

namespace tw::app {
namespace {

// One row of the step table: a zoom percent and the step that next, previous and nearest must
// return for it.
struct StepRow {
  const char* name;
  int percent;
  int next;
  int previous;
  int nearest;
};

// By these rows the steps run from 100 up to 300 and include 125, 150, 200 and 250. The last three
// rows use values between or outside the steps. For 170, the next step is 200 and the previous is
// 150. The nearest is 150 because 170 is 20 from 150 but 30 from 200. Values below the steps go to
// 100 and values above go to 300.
const StepRow kStepRows[] = {
    {"first_step_has_no_previous", 100, 125, 100, 100},
    {"middle_step", 150, 200, 125, 150},
    {"last_step_has_no_next", 300, 300, 250, 300},
    {"kept_value_between_steps", 170, 200, 150, 150},
    {"kept_value_below_the_steps", 40, 100, 100, 100},
    {"kept_value_above_the_steps", 900, 300, 300, 300},
};

TEST(ZoomSteps, NextPreviousAndNearest) {
  for (const StepRow& row : kStepRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(NextZoomStep(row.percent), row.next);
    EXPECT_EQ(PreviousZoomStep(row.percent), row.previous);
    EXPECT_EQ(NearestZoomStep(row.percent), row.nearest);
  }
}

// Content of 685x381 at 200 % is 1370x762, which fits in 1600x1200. At 300 % it is 2055x1143,
// which is too large for that space. The second check shows that a fit may touch the edge exactly.
// The last check shows that 100 comes back even when nothing fits.
TEST(ZoomSteps, LargestStepThatFits) {
  EXPECT_EQ(LargestZoomStepThatFits({685, 381}, {1600, 1200}), 200);
  EXPECT_EQ(LargestZoomStepThatFits({685, 381}, {2055, 1143}), 300) << "exactly at the edge";
  EXPECT_EQ(LargestZoomStepThatFits({685, 381}, {800, 600}), 100);
  EXPECT_EQ(LargestZoomStepThatFits({685, 381}, {600, 300}), 100) << "none fits: the first";
}

// Controls that touch at 100 % still touch at 125 %: edges are scaled, not sizes.
TEST(ZoomSteps, RectanglesKeepTheirNeighbours) {
  const QRect left(3, 5, 7, 9);
  const QRect right(10, 5, 7, 9);
  // The left rectangle ends at x 9 and the right one starts at 10. After zooming, these shared
  // edges must still meet at every step.
  for (int percent : kZoomSteps) {
    SCOPED_TRACE(percent);
    EXPECT_EQ(Zoomed(left, percent).right() + 1, Zoomed(right, percent).left());
  }
  EXPECT_EQ(Zoomed(left, 100), left);
  // At 150 %, the x edges -4 and 0 become -6 and 0, so the width is 6. The y edges 0 and 1 become
  // 0 and 1.5, and 1.5 rounds to 2.
  EXPECT_EQ(Zoomed(QRect(-4, 0, 4, 1), 150), QRect(-6, 0, 6, 2)) << "a negative place";
}

}  // namespace
}  // namespace tw::app
