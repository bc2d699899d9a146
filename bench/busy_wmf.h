/*
 * Builds a placeable WMF byte image for the benchmarks, the same bytes on every call. Record
 * appends each record as little-endian 16-bit words, and BusyWmf gathers all records first so the
 * headers in front can be sized from them.
 */
#pragma once

// A busy metafile for the benchmarks: what a metafile costs when it draws much.

#include <cstdint>
#include <vector>

namespace tw::bench {

// Only the low 16 bits are written, low byte first.
inline void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void Record(std::vector<std::uint8_t>& out, std::uint16_t function,
                   const std::vector<std::uint32_t>& words) {
  // The size counts 16-bit words: two for the size, one for the function, one per word; {0, 0}
  // gives 5 words, 10 bytes.
  const auto size = static_cast<std::uint32_t>(3 + words.size());
  Put16(out, size & 0xFFFF);
  Put16(out, size >> 16);
  Put16(out, function);
  for (const std::uint32_t word : words)
    Put16(out, word);
}

// An 800x600 placeable WMF: 2000 rectangles and ellipses, each with a brush of its own colour.
inline std::vector<std::uint8_t> BusyWmf() {
  std::vector<std::uint8_t> records;
  Record(records, 0x020B, {0, 0});
  Record(records, 0x020C, {600, 800});
  std::uint32_t seed = 7;
  // The fixed seed makes every call draw the same shapes; it returns 0 to below-1.
  const auto next = [&seed](std::uint32_t below) {
    seed = seed * 1103515245 + 12345;
    return (seed >> 8) % below;
  };
  for (int i = 0; i < 2000; ++i) {
    Record(records, 0x02FC, {0, next(0x10000), next(0x100), 0});  // CREATEBRUSHINDIRECT
    Record(records, 0x012D, {0});                                 // SELECTOBJECT
    const std::uint32_t left = next(700);
    const std::uint32_t top = next(500);
    // Sides are 10 to 99 long, so right stays at most 798 and bottom at most 598, inside 800x600.
    const std::uint32_t bottom = top + 10 + next(90);
    const std::uint32_t right = left + 10 + next(90);
    Record(records, i % 2 == 0 ? 0x041B : 0x0418, {bottom, right, top, left});
    Record(records, 0x01F0, {0});  // DELETEOBJECT
  }
  Record(records, 0x0000, {});
  std::vector<std::uint8_t> out;
  for (const std::uint32_t word : {0xCDD7u, 0x9AC6u, 0u, 0u, 0u, 800u, 600u, 96u, 0u, 0u, 0u})
    Put16(out, word);
  for (const std::uint32_t word : {1u, 9u, 0x0300u})
    Put16(out, word);
  // The length in words counts the 18 bytes of header words below plus the records.
  const auto total_words = static_cast<std::uint32_t>((18 + records.size()) / 2);
  Put16(out, total_words & 0xFFFF);
  Put16(out, total_words >> 16);
  Put16(out, 1);  // objects
  // 7 words is 3 plus the 4 words of a brush or shape record, the longest records here.
  Put16(out, 7);  // largest record
  Put16(out, 0);
  Put16(out, 0);
  out.insert(out.end(), records.begin(), records.end());
  return out;
}

}  // namespace tw::bench
