// Feeds arbitrary bytes to the game-file cipher: deciphering may fail only with
// CipherError, and enciphering then deciphering gives the input back exactly.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "formats/cipher.h"

namespace {

const tw::formats::GameCipher& TheCipher() {
  static const tw::formats::GameCipher cipher = [] {
    tw::formats::GameCipher c;
    c.DeriveKey(tw::formats::kGamePassphrase);
    return c;
  }();
  return cipher;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  const tw::formats::GameCipher& cipher = TheCipher();

  std::vector<std::uint8_t> plain;
  try {
    cipher.DecipherStream(input, plain);
    // Bytes past the last whole block are ignored; the final block gives 0..8 data bytes.
    const std::size_t blocks_size = size / 8 * 8;
    if (plain.size() + 8 < blocks_size || plain.size() > blocks_size)
      std::abort();
  } catch (const tw::formats::CipherError&) {
  }

  std::vector<std::uint8_t> sealed;
  cipher.EncipherStream(input, sealed);
  if (sealed.size() != 8 * (size / 8 + 1))
    std::abort();
  std::vector<std::uint8_t> opened;
  cipher.DecipherStream(sealed, opened);
  if (opened.size() != size || !std::equal(opened.begin(), opened.end(), data))
    std::abort();
  return 0;
}
