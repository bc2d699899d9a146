#pragma once

#include <QString>
#include <string>

class QLabel;
class QWidget;

namespace tw::app {

// Gives our own widgets their roles for assistive technology: the still and animated
// pictures are graphics, a label marked with MarkAsAlert is an alert. Installed once; must
// run before anything asks for those widgets' accessible interfaces.
void InstallAccessibleRoles();

// The accessible name of a picture loaded from `path`: its file name, or "Obraz" when there
// is no picture.
QString PictureName(const std::string& path);

// Makes `label` an alert (role AlertMessage) whose name is its text.
void MarkAsAlert(QLabel& label);

// Tells assistive technology that `label`, an alert, has (again) appeared.
void AnnounceAlert(QLabel& label);

// Sets the accessible description of `widget` and tells assistive technology, which would
// otherwise go on reading the description it has kept.
void SetAccessibleDescription(QWidget& widget, const QString& description);

// Tells assistive technology that `widget` has the keyboard focus, also when it had it
// before, so that its name and description are read anew.
void AnnounceFocus(QWidget& widget);

}  // namespace tw::app
