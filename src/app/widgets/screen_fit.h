#pragma once

class QWidget;

namespace tw::app {

// Moves the top-level `window` so that it and its frame lie wholly inside the available area
// of its screen (the desktop without panels). A window that fits already stays where it is; a
// window larger than the area is put at the area's top-left corner. Before the window has
// been shown its frame is unknown, so that of another decorated window (or a generous guess)
// stands in for it.
void KeepInsideScreen(QWidget& window);

// Makes `window` keep itself inside the screen: every time the program shows it at a place of
// its own choosing (one it was moved to; windows that the window manager places are left to
// it), and every time the program resizes it while it is shown (a new skin). Moves by the
// user are never undone. The watcher is a child of `window`.
void KeepInsideScreenWhenShown(QWidget& window);

}  // namespace tw::app
