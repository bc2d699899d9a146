#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace tw::formats {
class IniFile;
}

namespace tw::app {

class GradientFill;

// The game-information window "Informacje o grze": the author data of the game's header
// section "Projekt". The owner calls Fill(game) and then shows it modally (or calls
// ShowModal(game), which does both), so the window always shows the game loaded at that moment.
class GameInfoWindow : public QDialog {
  Q_OBJECT
 public:
  explicit GameInfoWindow(QWidget* parent = nullptr);

  // Fills every label from section "Projekt" of `game` (Windows-1250 values shown as
  // Unicode); a missing key gives its default, a key present with an empty value gives an
  // empty text. Never throws.
  void Fill(const formats::IniFile& game);
  // Fill(game), then the modal display (through RunModal); returns when it closes.
  void ShowModal(const formats::IniFile& game);
  // OK: closes the window, ending its modal display.
  void PressOk();

  GradientFill* background = nullptr;
  // The caption bar and its white bold label (the game's name).
  GradientFill* title_bar = nullptr;
  QLabel* title = nullptr;
  GradientFill* description_band = nullptr;
  QLabel* description = nullptr;
  QLabel* date = nullptr;
  QLabel* author_caption = nullptr;
  QLabel* author = nullptr;
  QLabel* town_caption = nullptr;
  QLabel* town = nullptr;
  QLabel* mail_caption = nullptr;
  QLabel* mail = nullptr;
  QLabel* website_caption = nullptr;
  QLabel* website = nullptr;
  QLabel* tlen_caption = nullptr;
  QLabel* tlen = nullptr;
  QLabel* gadu_gadu_caption = nullptr;
  QLabel* gadu_gadu = nullptr;
  QPushButton* ok_button = nullptr;
};

}  // namespace tw::app
