/*
 * Renders a WindowLayout as plain text: the outline, the background picture, one line per control
 * and, when applying stopped, where and why. Each optional field of a ControlLayout is written
 * only when set, so a diff of two texts shows only the properties that differ. Pictures are
 * written by kind, size and byte count rather than content, and outlines by size, pixel and run
 * counts and a hash of their bits.
 */
#pragma once

// The resolved window layout as text, one control a line, as the golden files of
// window_layout_test hold it; also the form in which other tests compare two layouts.

#include <cstdint>
#include <cstdio>
#include <string>

#include "skin/window_layout.h"

namespace tw::skin::testing {

// Upper-case hex, zero-padded to at least `digits`; 24 chars hold the widest 64-bit value (16
// digits) and the terminator.
inline std::string Hex(std::uint64_t value, int digits) {
  char text[24];
  std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(value));
  return text;
}

// Rgb leaves the switch and falls to the shared return below, so each kind gets exactly one text.
inline std::string ColourText(const ResolvedColour& colour) {
  switch (colour.kind) {
    case ResolvedColour::Kind::System:
      return "system " + std::to_string(colour.system_index);
    case ResolvedColour::Kind::Default:
      return "default";
    case ResolvedColour::Kind::Rgb:
      break;
  }
  // Packs the channels as 0xRRGGBB for printing, e.g. red 212, green 225, blue 231 gives
  // "#D4E1E7".
  return "#" +
         Hex((std::uint64_t{colour.red} << 16) | (std::uint64_t{colour.green} << 8) | colour.blue,
             6);
}

inline std::string PictureText(const Picture& picture) {
  if (picture.Empty()) {
    return "none";
  }
  // A picture without JPEG bytes is shown by its built-in name; only JPEG pictures get a byte
  // count, as their content is not otherwise visible.
  std::string text = picture.jpeg.empty() ? std::string(picture.builtin) : "jpeg";
  text += " " + std::to_string(picture.width) + "x" + std::to_string(picture.height);
  if (!picture.jpeg.empty()) {
    text += " " + std::to_string(picture.jpeg.size()) + " bytes";
  }
  if (picture.bottom_left_colour_transparent) {
    text += " transparent";
  }
  return text;
}

// FNV-1a over the outline's bits: enough to see any pixel change.
inline std::uint64_t ShapeHash(const WindowShape& shape) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  for (std::uint8_t byte : shape.bits) {
    hash = (hash ^ byte) * 0x100000001B3u;
  }
  return hash;
}

inline std::string ShapeText(const WindowShape& shape) {
  long inside = 0;
  long runs = 0;
  // Only run widths matter here: their sum is the number of pixels inside the outline and their
  // count the number of runs.
  ForEachRun(shape, [&](int, int, int width) {
    inside += width;
    ++runs;
  });
  return std::to_string(shape.width) + "x" + std::to_string(shape.height) + " inside " +
         std::to_string(inside) + " pixels in " + std::to_string(runs) + " runs, hash " +
         Hex(ShapeHash(shape), 16);
}

inline std::string ControlText(const WindowLayout& layout, Control control) {
  const ControlInfo& info = InfoOf(control);
  const ControlLayout& c = layout[control];
  // The control's name and, for the skin file's reader, its section.
  std::string line(info.name);
  if (!info.section.empty()) {
    line += " [" + std::string(info.section) + "]";
  }
  line += " " + std::to_string(c.rect.left) + "," + std::to_string(c.rect.top);
  // For controls sized by their text only the position is written, since their width and height
  // come from the text.
  if (info.sizing == Sizing::FollowsText) {
    line += " size follows text";
  } else {
    line += " " + std::to_string(c.rect.width) + "x" + std::to_string(c.rect.height);
  }
  if (c.border) {
    line += " border " + std::to_string(*c.border);
  }
  if (c.flat) {
    line += *c.flat ? " flat" : " sunken";
  }
  if (c.fill) {
    line += " fill " + ColourText(*c.fill);
  }
  // The "font" word is written once when any font field is set, followed by just the fields that
  // are.
  if (c.font_family || c.font_size || c.font_colour) {
    line += " font";
    if (c.font_family) {
      line += " '" + *c.font_family + "'";
    }
    if (c.font_size) {
      // Points are written only when positive; otherwise the size is given in pixels alone.
      line += " " + (c.font_size->points > 0 ? std::to_string(c.font_size->points) + "pt " : "") +
              std::to_string(c.font_size->pixels) + "px";
    }
    if (c.font_colour) {
      line += " " + ColourText(*c.font_colour);
    }
  }
  if (!c.picture.Empty()) {
    line += " picture " + PictureText(c.picture);
  }
  if (!c.highlight.Empty()) {
    line += " highlight " + PictureText(c.highlight);
  }
  // A control the skin never got to, because applying stopped earlier, is marked so it is not
  // mistaken for one that was set.
  if (!c.applied) {
    line += " (not reached)";
  }
  return line;
}

// The window's outline and background, then one line a control in the order the skin is
// applied.
inline std::string LayoutText(const WindowLayout& layout) {
  std::string text =
      "Outline " + (layout.shaped ? ShapeText(layout.shape) : "none: a title bar") + "\n";
  text += "Background " + PictureText(layout.background) + "\n";
  // Casts each index below kControlCount to a Control, so every control is listed in enumeration
  // order.
  for (std::size_t i = 0; i < kControlCount; ++i) {
    text += ControlText(layout, static_cast<Control>(i)) + "\n";
  }
  // The failure line comes last, after the controls that were and were not reached.
  if (layout.failure) {
    text += "stopped at " + std::string(layout.failure->section) + "/" +
            std::string(layout.failure->key) + ": " + layout.failure->message + "\n";
  }
  return text;
}

}  // namespace tw::skin::testing
