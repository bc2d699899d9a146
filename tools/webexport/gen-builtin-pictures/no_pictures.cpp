// A build without the GUI layers has no drawing of the built-in pictures: the export ships
// none, and the page draws plain stand-ins for them.
#include "webexport/builtin_picture_files.h"

namespace tw::webexport {

std::span<const std::uint8_t> BuiltinPicturePng(std::string_view /*name*/) {
  return {};
}

}  // namespace tw::webexport
