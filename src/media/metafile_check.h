#pragma once

// Our own checks of a metafile's framing, made before any byte reaches the metafile libraries:
// the libraries are old C code that trusts counts and offsets, so every count, size and offset
// that they follow is checked here to stay inside its record and the record inside the file.
// The checks read only inside the bytes given and allocate nothing.

#include <cstdint>
#include <span>

namespace tw::media {

// True when `bytes` is a Windows metafile (with or without the placeable header) whose header,
// records and the counts and embedded bitmaps inside each record keep within their bounds, and
// which ends with its end record.
bool WmfIsWellFormed(std::span<const std::uint8_t> bytes);

// True when `bytes` starts as an enhanced metafile does: a header record with the " EMF"
// signature. Nothing else is checked; a Windows metafile never starts so.
bool StartsAsEmf(std::span<const std::uint8_t> bytes);

// True when `bytes` is an enhanced metafile whose header (with its description), records, and
// the counts, offsets and embedded bitmaps inside each record keep within their bounds, and
// which ends with its end record.
bool EmfIsWellFormed(std::span<const std::uint8_t> bytes);

namespace detail {

// How a bitmap's colour table is stored: RGB quads, or 16-bit palette indices.
enum class DibColours { Rgb, PaletteIndices };

// True when `info` starts with a device-independent bitmap header and colour table that fit in
// `info`, and `bits` holds every row of pixels (or every compressed byte) the header promises.
bool DibIsWellFormed(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits,
                     DibColours colours);

// As DibIsWellFormed for a packed bitmap, whose pixels follow its colour table in `block`.
bool PackedDibIsWellFormed(std::span<const std::uint8_t> block, DibColours colours);

}  // namespace detail
}  // namespace tw::media
