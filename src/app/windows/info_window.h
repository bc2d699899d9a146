#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace tw::app {

// Shared look of the three fixed info windows (welcome, game information, about).

// Window flags of a fixed info window: title bar with close box and system menu, no minimise
// or maximise box.
Qt::WindowFlags InfoWindowFlags();
// Gives `window` its fixed client size; it cannot be resized.
void FixClientSize(QWidget& window, int width, int height);
// A font of `family` whose height is `pixel_height` pixels, optionally bold.
QFont PixelFont(const QString& family, int pixel_height, bool bold = false);
// A plain-text label (no rich text, no mnemonics) at (`x`, `y`) in `parent`, transparent and
// sized to its text.
QLabel* MakeLabel(QWidget* parent, int x, int y, const QString& text = QString());
// Gives `label` the text colour `colour`.
void SetLabelColour(QLabel& label, QColor colour);
// Sets the label's text and sizes it to the text, keeping its top-left corner.
void SetLabelText(QLabel& label, const QString& text);
// The look of a link: blue, underlined, hand cursor.
void MakeLinkLook(QLabel& label);

}  // namespace tw::app
