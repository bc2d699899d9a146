/*
 * Finds the font file that fontconfig would use for a family: a regular, upright pattern for it is
 * completed with the configuration's and the default substitutions, then matched, and the match's
 * file name is copied out. The deleter frees both patterns on every return.
 */
#include "webexport/font_match.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace tw::webexport {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

}  // namespace

std::optional<std::string> DesktopFontFile(const std::string& family) {
  Pattern pattern(FcPatternCreate());
  if (!pattern)
    return std::nullopt;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
  FcChar8* file = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch ||
      file == nullptr) {
    return std::nullopt;
  }
  // The string belongs to `match`, which is destroyed on return, so it is copied into the result
  // first.
  return std::string(reinterpret_cast<const char*>(file));
}

}  // namespace tw::webexport
