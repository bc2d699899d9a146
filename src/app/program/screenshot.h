#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace tw::app {

// The picture of a top-level window as the screen shows it: its widgets rendered, and every
// pixel outside its mask region (when it has one) fully transparent.
QImage WindowPicture(QWidget* window);

// The first visible top-level window (the main window before the others), or nullptr.
QWidget* VisibleTopLevelWindow();

// Once the event loop runs and the visible window has been exposed and painted, saves its
// WindowPicture as PNG at `path` and ends the event loop: exit code 0 on success, 1 when the
// file cannot be written or no window shows within the time limit.
void ScheduleScreenshot(const QString& path);

}  // namespace tw::app
