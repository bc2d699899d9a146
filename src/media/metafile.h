#pragma once

#include <QImage>

#include <cstdint>
#include <span>

namespace tw::media {

// Renders a Windows metafile (WMF, with or without the placeable header) held in memory at its
// natural size (96 pixels an inch), transparent where it draws nothing. Throws tw::Error
// "Metafile is not valid" when the file cannot be read or exceeds the picture limits.
QImage DecodeWmf(std::span<const std::uint8_t> bytes);

// Renders an enhanced metafile (EMF) held in memory at the size its header gives, as DecodeWmf.
QImage DecodeEmf(std::span<const std::uint8_t> bytes);

}  // namespace tw::media
