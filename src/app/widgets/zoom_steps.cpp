/*
 * Looks up kZoomSteps in ascending order to find the entry after, before, nearest to or best
 * fitting a percentage, and scales lengths, points, sizes and rectangles by a percentage, rounding
 * each coordinate to the nearest integer.
 */
#include "app/widgets/zoom_steps.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

namespace tw::app {

int NextZoomStep(int percent) {
  for (int step : kZoomSteps) {
    if (step > percent) {
      return step;
    }
  }
  // No step is larger than percent (300 or more), so the last entry is returned.
  return std::end(kZoomSteps)[-1];
}

int PreviousZoomStep(int percent) {
  int previous = kZoomSteps[0];
  for (int step : kZoomSteps) {
    // For 175 the loop stops at 200 and returns 150. For 100 or less it stops at once and returns
    // the first step.
    if (step >= percent) {
      break;
    }
    previous = step;
  }
  return previous;
}

int NearestZoomStep(int percent) {
  int nearest = kZoomSteps[0];
  for (int step : kZoomSteps) {
    // Strict less-than keeps the earlier step on a tie, so 225 gives 200, not 250.
    if (std::abs(step - percent) < std::abs(nearest - percent)) {
      nearest = step;
    }
  }
  return nearest;
}

int LargestZoomStepThatFits(QSize size, QSize area) {
  int largest = kZoomSteps[0];
  for (int step : kZoomSteps) {
    const QSize zoomed = Zoomed(size, step);
    if (zoomed.width() <= area.width() && zoomed.height() <= area.height()) {
      largest = step;
    }
  }
  return largest;
}

int Zoomed(int length, int percent) {
  // lround rounds halves away from zero: 3 at 150 % is 4.5, which gives 5.
  return static_cast<int>(std::lround(static_cast<double>(length) * percent / 100.0));
}

QPoint Zoomed(QPoint point, int percent) {
  return {Zoomed(point.x(), percent), Zoomed(point.y(), percent)};
}

QSize Zoomed(QSize size, int percent) {
  return {Zoomed(size.width(), percent), Zoomed(size.height(), percent)};
}

QRect Zoomed(const QRect& rect, int percent) {
  const QPoint top_left = Zoomed(rect.topLeft(), percent);
  // The far edges are scaled from the exclusive corner. A 10-wide rectangle at x 10 becomes x 13
  // and width 12 at 125 % (12.5 to 25), where Zoomed of its size alone would give 13.
  const QPoint bottom_right = Zoomed(rect.topLeft() + QPoint(rect.width(), rect.height()), percent);
  return {top_left, QSize(bottom_right.x() - top_left.x(), bottom_right.y() - top_left.y())};
}

}  // namespace tw::app
