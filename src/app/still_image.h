#pragma once

#include <QImage>
#include <QWidget>

#include <string>

namespace tw::app {

// The still picture `BMP`: holds at most one picture, drawn at its natural size centred in the
// widget and cut off equally on all sides when larger. Nothing clears it.
class StillImage : public QWidget {
  Q_OBJECT

 public:
  explicit StillImage(QWidget* parent = nullptr);

  // Loads a picture by its file's extension. Throws tw::Error ("Cannot open file %s",
  // "Unknown picture file extension (.%s)" or the decoder's text) and then keeps the old one.
  void LoadFromFile(const std::string& path);

  // The picture shown (null before the first successful load).
  const QImage& Picture() const { return m_picture; }

  // Draws the picture at `percent` of its size, scaled smoothly (the window's zoom).
  void SetZoom(int percent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage m_picture;
  int m_zoom = 100;
};

}  // namespace tw::app
