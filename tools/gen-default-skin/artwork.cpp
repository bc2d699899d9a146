/*
 * Draws every picture of the default skin with QPainter. WindowShape is the one outline that both
 * the mask and the background fill, so the two always agree. DrawBackground lays the frame down
 * first and then paints the knob, title strip, logo, panels, inventory piece and banner strip over
 * it, each on top of what came before. DrawBackground must run before DrawButton and DrawWarning,
 * because window buttons and the warning are painted onto crops of its result and so blend into
 * the frame under them.
 */
#include "artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>

namespace tw::tool::default_skin {
namespace {

// The calm grey-blue palette of the default skin.
const QColor kOutside(70, 80, 92);  // never seen; keeps the edges free of dark halos
const QColor kFrameTop(186, 194, 202);
const QColor kFrameBottom(142, 152, 162);
const QColor kOutline(64, 74, 86);
const QColor kGrooveTop(98, 112, 128);
const QColor kGrooveBottom(72, 84, 98);
const QColor kPanel(212, 225, 231);
const QColor kPanelRim(146, 162, 176);
const QColor kPanelGlow(238, 243, 246);
const QColor kStripTop(82, 94, 108);
const QColor kStripBottom(58, 68, 80);
const QColor kDisplay(198, 210, 218);
const QColor kTitleText(226, 233, 238);
const QColor kTabText(58, 72, 88);

// Every text drawn here uses this family. If it is not installed, Qt falls back to another font,
// so the spacing of the text can change.
constexpr const char* kArtFont = "DejaVu Sans";

// A positive `by` shrinks each side, for example (0, 0, 20, 20) inset by 0.5 gives (0.5, 0.5, 19,
// 19). A negative `by` grows the rect.
QRectF Inset(const QRectF& r, qreal by) {
  return r.adjusted(by, by, -by, -by);
}

// The gradient runs from r's top edge to its bottom edge in painter coordinates. Anything drawn
// above or below r keeps the end colours.
QLinearGradient Vertical(const QRectF& r, const QColor& top, const QColor& bottom) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  return g;
}

// The size is set in pixels rather than points, so the text comes out the same size whatever the
// screen's DPI.
QFont ArtFont(int pixel_size, bool bold) {
  QFont font(kArtFont);
  font.setPixelSize(pixel_size);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

QPainterPath RoundedRect(const QRectF& r, qreal radius) {
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  return path;
}

// A light panel sunk into the frame: a soft light edge below right, a darker rim, the
// panel colour inside.
void Panel(QPainter& p, const QPainterPath& shape) {
  // The order of these fills makes the sunk look. The glow, shifted 1 px down and right, goes
  // first. The rim, shifted 1 px up and left, covers it. The panel fill then covers the middle and
  // leaves one pixel of glow at the lower right and one of rim at the upper left. The outline
  // comes last.
  p.setPen(Qt::NoPen);
  p.setBrush(kPanelGlow);
  p.drawPath(shape.translated(1, 1));
  p.setBrush(kPanelRim);
  p.drawPath(shape.translated(-1, -1));
  p.setBrush(kPanel);
  p.drawPath(shape);
  p.setPen(QPen(kPanelRim, 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);
}

void Panel(QPainter& p, const QRectF& r, qreal radius) {
  Panel(p, RoundedRect(r, radius));
}

void Logo(QPainter& p) {
  const QPointF centre(32.5, 30.5);
  QRadialGradient disc(centre - QPointF(8, 9), 34);
  disc.setColorAt(0, QColor(168, 190, 210));
  disc.setColorAt(1, QColor(62, 84, 108));
  p.setPen(QPen(kOutline, 2));
  p.setBrush(disc);
  p.drawEllipse(centre, 26.5, 26.5);
  p.setPen(QPen(QColor(214, 226, 236, 150), 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(centre, 21.5, 21.5);

  // An open book: two pages curving away from the spine, and a ribbon.
  const QColor page(238, 243, 247);
  const QColor edge(52, 68, 86);
  QPainterPath left;
  left.moveTo(centre + QPointF(0, -6));
  left.cubicTo(centre + QPointF(-5, -10), centre + QPointF(-11, -9), centre + QPointF(-14, -7));
  left.lineTo(centre + QPointF(-14, 9));
  left.cubicTo(centre + QPointF(-10, 7), centre + QPointF(-5, 7), centre + QPointF(0, 10));
  left.closeSubpath();
  // Translating, flipping and translating back mirrors the page across the vertical line through
  // the centre. A point 14 px left of the centre lands 14 px right of it.
  QTransform mirror;
  mirror.translate(centre.x(), 0);
  mirror.scale(-1, 1);
  mirror.translate(-centre.x(), 0);
  const QPainterPath right = mirror.map(left);
  p.setPen(QPen(edge, 1.2));
  p.setBrush(page);
  p.drawPath(left);
  p.drawPath(right);
  p.setPen(QPen(QColor(140, 156, 172), 0.9));
  // Three text lines on each page, at y offsets −3, 0.5 and 4. Each line slopes 1 px down toward
  // the spine.
  for (int i = 0; i < 3; ++i) {
    const qreal y = -3 + i * 3.5;
    p.drawLine(centre + QPointF(-11, y), centre + QPointF(-3, y + 1));
    p.drawLine(centre + QPointF(11, y), centre + QPointF(3, y + 1));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(176, 72, 64));
  QPolygonF ribbon;
  ribbon << centre + QPointF(5, -4) << centre + QPointF(8, -4) << centre + QPointF(8, 14)
         << centre + QPointF(6.5, 12) << centre + QPointF(5, 14);
  p.drawPolygon(ribbon);
}

void Knob(QPainter& p) {
  // This is the same rect as the knob ellipse in WindowShape. Insetting by 1 keeps the 2 px pen
  // inside the mask.
  const QRectF knob(469.5, 0.5, 144, 60);
  QLinearGradient g = Vertical(knob, QColor(204, 211, 218), QColor(128, 139, 150));
  p.setPen(QPen(kOutline, 2));
  p.setBrush(g);
  p.drawEllipse(Inset(knob, 1));
  // A quiet ring where the buttons sit.
  p.setPen(QPen(QColor(236, 241, 245, 120), 1));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(Inset(knob, 5));
}

void TitleStrip(QPainter& p) {
  // The half-pixel coordinates put 1 px lines on pixel centres, so they stay sharp. The light
  // copy, drawn 1 px lower first, shows only below the dark groove.
  const QRectF groove(58.5, 14.5, 404, 26);
  p.setPen(QPen(QColor(232, 238, 242, 140), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(groove.translated(0, 1), 13, 13);
  p.setPen(QPen(kOutline, 1));
  p.setBrush(Vertical(groove, kGrooveTop, kGrooveBottom));
  p.drawRoundedRect(groove, 13, 13);
  p.setFont(ArtFont(12, true));
  p.setPen(kTitleText);
  p.drawText(groove.adjusted(18, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, "Talewright Reader");
}

// The inventory list's panel with the tab labelled Inwentarz on top, as one piece.
void Inventory(QPainter& p) {
  const QRectF tab(578.5, 62.5, 86, 26);
  // The tab rect ends at 88.5 and overlaps the panel, which starts at 82.5. Uniting them lets
  // Panel draw a single outline with no seam between tab and panel.
  QPainterPath shape = RoundedRect(tab, 8).united(RoundedRect(QRectF(574.5, 82.5, 102, 259), 10));
  Panel(p, shape);
  p.setFont(ArtFont(11, true));
  p.setPen(kTabText);
  // The text rect is moved 2 px up inside the tab, away from where the tab meets the panel.
  p.drawText(tab.adjusted(0, -2, 0, -2), Qt::AlignCenter, "Inwentarz");
}

void BannerStrip(QPainter& p) {
  const QRectF strip(22.5, 332.5, 544, 36);
  p.setPen(QPen(kOutline, 1));
  p.setBrush(Vertical(strip, kStripTop, kStripBottom));
  p.drawRoundedRect(strip, 12, 12);
  // The display sits 16 px inside the strip on each side and 5 px from its top. The line at y 339
  // marks a highlight just under the display's top edge.
  const QRectF display(38.5, 337.5, 516, 26);
  p.setPen(QPen(QColor(40, 48, 58), 1));
  p.setBrush(kDisplay);
  p.drawRoundedRect(display, 8, 8);
  p.setPen(QPen(QColor(150, 164, 176), 1));
  p.drawLine(QPointF(46, 339), QPointF(547, 339));
}

// The rect is in window coordinates. The convert makes sure a crop comes out RGB32 like the other
// pictures.
QImage Crop(const QImage& background, int left, int top, int width, int height) {
  return background.copy(left, top, width, height).convertToFormat(QImage::Format_RGB32);
}

// light and dark are the two ends of the button's gradient, rim is its outline and ink is the
// glyph colour.
struct Look {
  QColor light;
  QColor dark;
  QColor rim;
  QColor ink;
};

Look ButtonLook(bool highlighted) {
  if (highlighted) {
    return {QColor(246, 251, 255), QColor(132, 166, 200), QColor(38, 66, 104), QColor(18, 46, 88)};
  }
  return {QColor(240, 243, 246), QColor(150, 158, 168), QColor(70, 78, 90), QColor(42, 48, 58)};
}

// r is half the face's shorter side. A 28 px arrow button has a 27 px face, so r is 13.5 and the
// pen is 2.0. An 18 px digit button gives r 8.5 and a 1.6 pen.
void DrawGlyph(QPainter& p, const ButtonDesign& design, const QRectF& face, const Look& look) {
  const QPointF c = face.center();
  const qreal r = std::min(face.width(), face.height()) / 2;
  const qreal pen_width = r > 10 ? 2.0 : 1.6;
  QPen pen(look.ink, pen_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  switch (design.glyph) {
    case Glyph::Cross: {
      const qreal d = r * 0.42;
      p.setPen(pen);
      p.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
      p.drawLine(c + QPointF(-d, d), c + QPointF(d, -d));
      break;
    }
    case Glyph::Minus:
      p.setPen(pen);
      p.drawLine(c + QPointF(-r * 0.48, 0), c + QPointF(r * 0.48, 0));
      break;
    case Glyph::MenuArrow: {
      p.setPen(QPen(look.ink, 1.6));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(c, r * 0.6, r * 0.6);
      QPolygonF arrow;
      arrow << c + QPointF(-r * 0.33, -r * 0.14) << c + QPointF(r * 0.33, -r * 0.14)
            << c + QPointF(0, r * 0.3);
      p.setPen(Qt::NoPen);
      p.setBrush(look.ink);
      p.drawPolygon(arrow);
      break;
    }
    case Glyph::ArrowUp:
    case Glyph::ArrowDown:
    case Glyph::ArrowLeft:
    case Glyph::ArrowRight: {
      // An arrow pointing up, turned to its direction.
      QPolygonF arrow;
      // The arrow is built around the origin with its tip at (0, −s). The transform turns it first
      // and then moves it to the centre, so it turns about its own middle. On screen a positive
      // angle is clockwise, so a turn of 90 points the tip to the right.
      const qreal s = r * 0.62;
      arrow << QPointF(0, -s) << QPointF(s * 0.9, s * 0.05) << QPointF(s * 0.35, s * 0.05)
            << QPointF(s * 0.35, s) << QPointF(-s * 0.35, s) << QPointF(-s * 0.35, s * 0.05)
            << QPointF(-s * 0.9, s * 0.05);
      const int turn = design.glyph == Glyph::ArrowUp      ? 0
                       : design.glyph == Glyph::ArrowRight ? 90
                       : design.glyph == Glyph::ArrowDown  ? 180
                                                           : 270;
      QTransform t;
      t.translate(c.x(), c.y());
      t.rotate(turn);
      p.setPen(QPen(look.ink.darker(130), 0.8));
      p.setBrush(look.ink);
      p.drawPolygon(t.map(arrow));
      break;
    }
    case Glyph::Digit:
    case Glyph::Label:
      p.setFont(ArtFont(12, true));
      p.setPen(look.ink);
      // The label comes from a string_view, which has no terminating null, so its size is passed
      // explicitly. The text is moved half a pixel up.
      p.drawText(face.translated(0, -0.5), Qt::AlignCenter,
                 QString::fromLatin1(design.label.data(), static_cast<int>(design.label.size())));
      break;
  }
}

}  // namespace

// The mask and the background both fill this union, so the shaped window and its painted frame
// cover the same pixels. The knob and logo figures repeat the ones used by Knob and Logo.
QPainterPath WindowShape() {
  QPainterPath body;
  body.addRoundedRect(QRectF(2.5, 40.5, 680, 337), 26, 26);
  QPainterPath strip;
  strip.addRoundedRect(QRectF(22.5, 6.5, 480, 40), 18, 18);
  QPainterPath logo;
  logo.addEllipse(QPointF(32.5, 30.5), 28, 28);
  QPainterPath knob;
  knob.addEllipse(QRectF(469.5, 0.5, 144, 60));
  return body.united(strip).united(logo).united(knob);
}

QImage DrawMaskShape() {
  QImage image(kWindowWidth, kWindowHeight, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  // Antialiasing is off, so each pixel is pure white or pure black and never a blend at the edge.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(WindowShape());
  p.end();
  return image;
}

QImage DrawBackground() {
  QImage image(kWindowWidth, kWindowHeight, QImage::Format_RGB32);
  // Pixels outside the shape keep this colour. The mask hides them, but antialiased edges blend
  // toward it.
  image.fill(kOutside);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);

  const QPainterPath shape = WindowShape();
  p.setPen(Qt::NoPen);
  // The gradient spans the whole window, not just the shape, so the shade of any point depends
  // only on its height.
  p.setBrush(Vertical(QRectF(0, 0, kWindowWidth, kWindowHeight), kFrameTop, kFrameBottom));
  p.drawPath(shape);
  // A light bevel just inside the outline, then the outline itself.
  p.setBrush(Qt::NoBrush);
  // The bevel goes first, shifted 1 px down and right. The outline drawn after it covers the
  // bevel's outer half.
  p.setPen(QPen(QColor(226, 232, 238, 170), 2));
  p.drawPath(shape.translated(1, 1));
  p.setPen(QPen(kOutline, 2));
  p.drawPath(shape);

  Knob(p);
  TitleStrip(p);
  Logo(p);

  // Each panel is 10 px larger on every side than the area laid out on it. Node text: (30, 63,
  // 229, 133) around kOP1 (40, 73, 209, 113). Actions: around kPC1. Pictures: around kPRys.
  Panel(p, QRectF(30, 63, 229, 133), 12);   // node text
  Panel(p, QRectF(28, 207, 229, 113), 12);  // actions
  Panel(p, QRectF(283, 55, 261, 269), 14);  // pictures
  Inventory(p);

  BannerStrip(p);
  p.end();
  return image;
}

QImage DrawButton(const ButtonDesign& design, bool highlighted, const QImage& background) {
  QImage image(design.width, design.height, QImage::Format_RGB32);
  // For window buttons, left and top are window coordinates, so the crop is the exact patch of
  // frame under the button. Page buttons get the plain panel colour instead.
  if (design.on_window) {
    image = Crop(background, design.left, design.top, design.width, design.height);
  } else {
    image.fill(kPanel);
  }
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  const Look look = ButtonLook(highlighted);
  const QRectF face = Inset(QRectF(0, 0, design.width, design.height), 0.5);

  switch (design.shape) {
    case Shape::Round: {
      // Taking 0.3 off the radius keeps the 1 px rim inside the picture's edges.
      const qreal r = std::min(face.width(), face.height()) / 2 - 0.3;
      QRadialGradient g(face.center() - QPointF(r * 0.35, r * 0.4), r * 1.5);
      g.setColorAt(0, look.light);
      g.setColorAt(1, look.dark);
      p.setPen(QPen(look.rim, 1));
      p.setBrush(g);
      p.drawEllipse(face.center(), r, r);
      break;
    }
    case Shape::Square:
    case Shape::Bar: {
      // A Bar gets radius 7. A Square wider than 20 px gets 5 (the 28 px arrows) and a smaller one
      // gets 3 (the 18 px digits).
      const qreal radius = design.shape == Shape::Bar ? 7 : (design.width > 20 ? 5 : 3);
      p.setPen(QPen(look.rim, 1));
      p.setBrush(Vertical(face, look.light, look.dark));
      p.drawRoundedRect(face, radius, radius);
      p.setPen(QPen(QColor(255, 255, 255, 150), 1));
      p.setBrush(Qt::NoBrush);
      // The inner highlight is inset by 1 and its radius is one less, so it runs parallel to the
      // outer edge.
      p.drawRoundedRect(Inset(face, 1), radius - 1, radius - 1);
      break;
    }
  }
  DrawGlyph(p, design, face, look);
  p.end();
  return image;
}

QImage DrawWarning(const QImage& background) {
  // The picture is a crop of kWarning, which is 21 × 19, so the triangle's coordinates below are
  // local to that patch.
  QImage image =
      Crop(background, kWarning.left(), kWarning.top(), kWarning.width(), kWarning.height());
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath triangle;
  triangle.moveTo(10.5, 1);
  triangle.lineTo(20, 17.5);
  triangle.lineTo(1, 17.5);
  triangle.closeSubpath();
  QLinearGradient g(QPointF(0, 1), QPointF(0, 18));
  g.setColorAt(0, QColor(255, 226, 90));
  g.setColorAt(1, QColor(236, 178, 20));
  p.setPen(QPen(QColor(70, 56, 20), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(g);
  p.drawPath(triangle);
  p.setPen(QPen(QColor(30, 26, 18), 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(10.5, 6.5), QPointF(10.5, 11.5));
  p.drawPoint(QPointF(10.5, 14.8));
  p.end();
  return image;
}

}  // namespace tw::tool::default_skin
