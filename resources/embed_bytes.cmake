# Writes OUTPUT, a C++ source defining tw::DefaultSkinArchive() over the bytes of INPUT.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.
#include \"resources/default_skin.h\"

namespace tw {
namespace {
const std::uint8_t kBytes[${size} + 1] = {
    ${bytes}0};
}  // namespace

std::span<const std::uint8_t> DefaultSkinArchive() { return {kBytes, ${size}}; }

}  // namespace tw
")
