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
// section "Projekt". The owner calls FormShow(game) and then shows it modally (or calls
// ShowModal(game), which does both), so the window always shows the game loaded at that moment.
class TFAutor : public QDialog {
  Q_OBJECT
 public:
  explicit TFAutor(QWidget* parent = nullptr);

  // Fills every label from section "Projekt" of `game` (Windows-1250 values shown as
  // Unicode); a missing key gives its default, a key present with an empty value gives an
  // empty text. Never throws.
  void FormShow(const formats::IniFile& game);
  // FormShow(game), then the modal display (through RunModal); returns when it closes.
  void ShowModal(const formats::IniFile& game);
  // OK: closes the window, ending its modal display.
  void Button1Click();

  // The caption bar and its white bold label (the game's name).
  GradientFill* Gradient1 = nullptr;
  GradientFill* NazwaBar = nullptr;
  QLabel* Nazwa = nullptr;
  GradientFill* Gradient2 = nullptr;
  QLabel* LSub = nullptr;
  QLabel* LData = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* LAutor = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* LMiasto = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* LEmail = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Lwww = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* LTlen = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* LGG = nullptr;
  QPushButton* Button1 = nullptr;
};

}  // namespace tw::app
