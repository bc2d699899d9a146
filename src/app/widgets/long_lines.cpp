#include "app/widgets/long_lines.h"

namespace tw::app {
namespace {

// The end of the line that starts at `start`: its "\n", or the end of the text.
qsizetype LineEnd(const QString& text, qsizetype start) {
  const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
  return end < 0 ? text.size() : end;
}

bool HasLongLine(const QString& text) {
  for (qsizetype start = 0; start <= text.size();) {
    const qsizetype end = LineEnd(text, start);
    if (end - start > kMaxTextBoxLine) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

// Where a piece of a long line starting at `start` ends: after its last blank, so that a word
// is not cut, or at the full length when the piece has none.
qsizetype PieceEnd(const QString& text, qsizetype start, qsizetype line_end) {
  const qsizetype hard_end = start + kMaxTextBoxLine;
  if (hard_end >= line_end) {
    return line_end;
  }
  for (qsizetype i = hard_end; i > start; --i) {
    const QChar c = text[i - 1];
    if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
      return i;
    }
  }
  return hard_end;
}

}  // namespace

QString WithLongLinesCut(const QString& text) {
  if (!HasLongLine(text)) {
    return text;
  }
  QString result;
  result.reserve(text.size() + text.size() / kMaxTextBoxLine + 1);
  for (qsizetype start = 0; start <= text.size();) {
    const qsizetype line_end = LineEnd(text, start);
    if (start > 0) {
      result += QLatin1Char('\n');
    }
    for (qsizetype piece = start;;) {
      const qsizetype end = PieceEnd(text, piece, line_end);
      result += QStringView(text).mid(piece, end - piece);
      if (end == line_end) {
        break;
      }
      result += QLatin1Char('\n');
      piece = end;
    }
    start = line_end + 1;
  }
  return result;
}

QString ShortText(const QString& text) {
  return text.size() <= kMaxShortText ? text : text.left(kMaxShortText);
}

}  // namespace tw::app
