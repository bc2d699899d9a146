#include "app/tfgra.h"
#include "formats/mem_ini_file.h"

namespace tw::app {

// Applies the skin model to the window. Placeholder until the skin layout code lands: the
// window keeps its design layout.
void TFGra::ApplySkin(const formats::TMemIniFile& /*skin*/) {}

}  // namespace tw::app
