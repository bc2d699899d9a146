#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tw::formats {

// The SHA-256 digest of `bytes` as 64 lower-case hex digits: the identity of a game file's
// exact contents. Never throws but std::bad_alloc.
std::string Sha256Hex(std::span<const std::uint8_t> bytes);

}  // namespace tw::formats
