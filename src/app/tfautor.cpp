#include "app/tfautor.h"

#include "formats/mem_ini_file.h"

namespace tw::app {

TFAutor::TFAutor(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Informacje o grze");
}

void TFAutor::FormShow(const formats::TMemIniFile&) {}
void TFAutor::ShowModal(const formats::TMemIniFile& game) {
  FormShow(game);
  exec();
}
void TFAutor::Button1Click() {
  close();
}

}  // namespace tw::app
