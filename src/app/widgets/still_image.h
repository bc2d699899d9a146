#pragma once

#include <QImage>
#include <QWidget>

#include <string>

#include "media/picture.h"

namespace tw::app {

// The still picture: holds at most one picture, drawn at its natural size centred in the
// widget and cut off equally on all sides when larger. Nothing clears it. Of a JPEG larger than
// the widget only the part that shows is decoded (again when a resize shows more of it).
class StillImage : public QWidget {
  Q_OBJECT

 public:
  explicit StillImage(QWidget* parent = nullptr);

  // Loads a picture by its file's extension. Throws tw::Error ("Cannot open file %s",
  // "Unknown picture file extension (.%s)" or the decoder's text) and then keeps the old one.
  void LoadFromFile(const std::string& path);
  // Shows the picture of `path` decoded elsewhere for ShownArea() (media::LoadPictureFor, on a
  // worker or ahead of time), as LoadFromFile shows it.
  void ShowPicture(media::ShownPicture shown, const std::string& path);
  // The picture of `path` is on its way: nothing shows until ShowPicture brings it, or until
  // KeepPicture says it will not come and the picture held shows again (as after a failed load).
  void AwaitPicture(const std::string& path);
  void KeepPicture();
  bool Awaiting() const { return m_awaiting; }

  // The widget's area in the picture's own pixels: its size at the zoom, with a pixel more on
  // each side for the smoothing.
  QSize ShownArea() const;

  // The picture decoded (null before the first successful load): the whole picture, or of a
  // JPEG larger than the widget the part that shows, at PictureOrigin of the whole.
  const QImage& Picture() const { return m_shown.image; }
  QPoint PictureOrigin() const { return m_shown.origin; }
  // The size of the whole picture.
  QSize PictureSize() const { return m_shown.whole_size; }

  // Draws the picture at `percent` of its size, scaled smoothly (the window's zoom).
  void SetZoom(int percent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Decodes again, from the kept bytes, when the widget shows more of a JPEG than was decoded.
  void HoldShownPart();

  media::ShownPicture m_shown;
  std::string m_shown_path;
  bool m_awaiting = false;
  int m_zoom = 100;
};

}  // namespace tw::app
