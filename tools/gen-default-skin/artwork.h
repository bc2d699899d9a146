#pragma once

#include <QImage>
#include <QPainterPath>

#include "layout.h"

namespace tw::tool::default_skin {

// The window's outline: the rounded body, the title strip, the round logo and the oval knob.
QPainterPath WindowShape();

// The outline as a picture of the window's size: white inside, black outside, no blended
// edge pixels (RGB32).
QImage DrawMaskShape();

// The background picture (RGB32, the window's size): the grey frame with its title strip,
// logo and knob, the light panels under the controls, the inventory tab and the dark banner
// strip.
QImage DrawBackground();

// A button picture at the button's size: its normal look, or the highlighted twin. Window
// buttons are drawn over the part of `background` they cover; page buttons over the panel
// colour.
QImage DrawButton(const ButtonDesign& design, bool highlighted, const QImage& background);

// The banner's warning picture, drawn over the part of `background` it covers.
QImage DrawWarning(const QImage& background);

}  // namespace tw::tool::default_skin
