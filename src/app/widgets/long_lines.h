#pragma once

#include <QString>

namespace tw::app {

// Lines of at most this many characters reach a text box unchanged.
inline constexpr qsizetype kMaxTextBoxLine = 8192;

// The text for a word-wrapped plain text box (the node text, the readme viewer) in a form whose
// layout cost grows with its length, not its square: the box lays out a line as a whole, and a line
// with no place to break costs the square of its length (a 300 KB line froze the window for 18 s).
// Lines ("\n"-separated) up to kMaxTextBoxLine characters stay exactly as they are, so ordinary
// texts wrap as before; a longer line is cut into lines of at most that length, each cut after the
// last blank of its piece when there is one, otherwise between two characters.
QString WithLongLinesCut(const QString& text);

// Texts shown whole in a label, a message box or the window caption are cut to this many
// characters. No real title, label, item name or question comes near it, and no screen shows
// more of one line; laying one out costs about 8 us a character, so a title of a few
// megabytes would hold a message box for minutes.
inline constexpr qsizetype kMaxShortText = 4096;

// `text` cut to kMaxShortText characters (unchanged when shorter).
QString ShortText(const QString& text);

}  // namespace tw::app
