#pragma once

#include <QString>
#include <string>

class QLabel;
class QWidget;

namespace tw::app {

// Gives our own widgets their roles for assistive technology: the still and animated
// pictures are graphics, a widget marked with MarkAsLayoutOnly is an unnamed plain container.
// Installed once; must run before anything asks for those widgets' accessible interfaces.
void InstallAccessibleRoles();

// The accessible name of a picture loaded from `path`: its file name, or "Obraz" when there
// is no picture.
QString PictureName(const std::string& path);

// Makes `widget` a container that screen readers pass over (the role of a plain container, no
// name), so that the focus moving into it is not preceded by a role such as "layered pane".
void MarkAsLayoutOnly(QWidget& widget);

// Sets the accessible description of `widget` and tells assistive technology, which would
// otherwise go on reading the description it has kept.
void SetAccessibleDescription(QWidget& widget, const QString& description);

// Tells assistive technology that `widget`, which has the keyboard focus, has just received
// it, so that a screen reader reads its name and description anew. A screen reader ignores
// a focus event for the object it already takes as focused, and Qt 6.4 sends a changed name
// without the name itself; so `widget` first gets a new accessible object, which the screen
// reader meets as a control it has not seen.
void AnnounceFocusAnew(QWidget& widget);

}  // namespace tw::app
