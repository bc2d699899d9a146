#pragma once

#include <cstdint>
#include <span>

namespace tw {

// The bytes of the default skin archive built into the program (resources/zazud.ski); they
// live for the whole run.
std::span<const std::uint8_t> DefaultSkinArchive();

}  // namespace tw
