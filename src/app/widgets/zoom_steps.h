#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tw::app {

// The sizes the main window can be shown at, in percent of the skin's own size.
inline constexpr int kZoomSteps[] = {100, 125, 150, 200, 250, 300};
inline constexpr int kNoZoom = 100;

// The step after `percent` (the last step stays), and the one before it (the first stays).
int NextZoomStep(int percent);
int PreviousZoomStep(int percent);
// The step nearest to `percent` (a kept setting that is no step any more).
int NearestZoomStep(int percent);
// The largest step at which `size` fits inside `area`; the first step when none does.
int LargestZoomStepThatFits(QSize size, QSize area);

// A length, a point, a size and a rectangle at `percent`. A rectangle's edges are scaled, not
// its size, so that controls that touch at 100 % still touch.
int Zoomed(int length, int percent);
QPoint Zoomed(QPoint point, int percent);
QSize Zoomed(QSize size, int percent);
QRect Zoomed(const QRect& rect, int percent);

}  // namespace tw::app
