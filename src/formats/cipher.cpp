#include "formats/cipher.h"

#include <openssl/evp.h>
#include <sched.h>

#include <algorithm>
#include <climits>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "formats/passphrase_digest.h"

namespace tw::formats {
namespace {

constexpr std::size_t kBlockSize = 8;
constexpr std::size_t kCountByte = kBlockSize - 1;
// EVP takes int lengths; larger inputs go through in slices of whole blocks.
constexpr std::size_t kMaxUpdateBytes =
    (static_cast<std::size_t>(INT_MAX) / kBlockSize) * kBlockSize;
// ECB blocks are independent, so a large game is split into runs of whole blocks, one per
// core, each with a context of its own. Below this size (about 10 ms of Triple-DES) a thread's
// start costs more than it saves, and nearly every game file is smaller.
constexpr std::size_t kParallelMinBytes = 256 * 1024;
// Each thread gets at least this much, so that a few hundred kilobytes do not wake every core
// of a large machine.
constexpr std::size_t kMinBytesPerThread = 128 * 1024;
constexpr unsigned kMaxThreads = 16;

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// One two-key Triple-DES ECB context without padding, for one whole stream. DES parity bits
// are left as they are: OpenSSL's EDE keying neither checks nor fixes them.
CtxPtr MakeContext(const GameCipher::Key& key, bool encipher) {
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx ||
      EVP_CipherInit_ex(ctx.get(), EVP_des_ede_ecb(), nullptr, key.data(), nullptr,
                        encipher ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
    throw tw::Error("Triple-DES is not available");
  }
  return ctx;
}

// Runs whole blocks from `in` to `out` (same length, a multiple of 8).
void RunBlocks(EVP_CIPHER_CTX* ctx, const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  while (size > 0) {
    const std::size_t slice = std::min(size, kMaxUpdateBytes);
    int written = 0;
    if (EVP_CipherUpdate(ctx, out, &written, in, static_cast<int>(slice)) != 1 ||
        static_cast<std::size_t>(written) != slice) {
      throw tw::Error("Triple-DES failed");
    }
    in += slice;
    out += slice;
    size -= slice;
  }
}

// The cores this process may run on.
unsigned UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

// Runs whole blocks from `in` to `out` (same length, a multiple of 8) under `key`, split over
// the usable cores when the input is large. The result is the same bytes as one context over
// the whole input gives. Throws tw::Error when OpenSSL fails in any part.
void RunAllBlocks(const GameCipher::Key& key, bool encipher, const std::uint8_t* in,
                  std::uint8_t* out, std::size_t size) {
  std::size_t threads = 1;
  if (size >= kParallelMinBytes) {
    threads = std::min<std::size_t>({UsableCores(), kMaxThreads, size / kMinBytesPerThread});
  }
  if (threads <= 1) {
    CtxPtr ctx = MakeContext(key, encipher);
    RunBlocks(ctx.get(), in, out, size);
    return;
  }
  const std::size_t blocks = size / kBlockSize;
  const std::size_t part = (blocks + threads - 1) / threads * kBlockSize;
  std::vector<std::exception_ptr> failures(threads);
  auto run_part = [&](std::size_t index) {
    try {
      const std::size_t begin = index * part;
      if (begin >= size) {
        return;
      }
      const std::size_t length = std::min(part, size - begin);
      CtxPtr ctx = MakeContext(key, encipher);
      RunBlocks(ctx.get(), in + begin, out + begin, length);
    } catch (...) {
      failures[index] = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> workers;
    workers.reserve(threads - 1);
    for (std::size_t index = 1; index < threads; ++index) {
      workers.emplace_back(run_part, index);
    }
    run_part(0);  // this thread takes the first part
  }
  for (const std::exception_ptr& failure : failures) {
    if (failure) {
      std::rethrow_exception(failure);
    }
  }
}

}  // namespace

void GameCipher::DeriveKey(std::string_view passphrase) {
  m_key = DigestPassphrase(passphrase);
}

void GameCipher::DecipherStream(std::span<const std::uint8_t> input,
                                std::vector<std::uint8_t>& output) const {
  // Bytes past the last whole block are never read.
  const std::size_t blocks_size = input.size() / kBlockSize * kBlockSize;
  if (blocks_size == 0) {
    throw CipherError();
  }
  const std::size_t start = output.size();
  output.resize(start + blocks_size);
  try {
    RunAllBlocks(m_key, false, input.data(), output.data() + start, blocks_size);
  } catch (...) {
    output.resize(start);
    throw;
  }
  const std::size_t final_block = start + blocks_size - kBlockSize;
  const std::uint8_t count = output[final_block + kCountByte];
  // The envelope holds at most 8 bytes in its final block; a larger count can only come from a
  // wrong key or a damaged file.
  if (count > kBlockSize) {
    output.resize(start);
    throw CipherError();
  }
  output.resize(final_block + count);
}

void GameCipher::EncipherStream(std::span<const std::uint8_t> input,
                                std::vector<std::uint8_t>& output) const {
  const std::size_t full_size = input.size() / kBlockSize * kBlockSize;
  const std::size_t rest = input.size() - full_size;
  std::array<std::uint8_t, kBlockSize> final_block{};
  std::copy_n(input.data() + full_size, rest, final_block.begin());
  final_block[kCountByte] = static_cast<std::uint8_t>(rest);

  const std::size_t start = output.size();
  output.resize(start + full_size + kBlockSize);
  try {
    RunAllBlocks(m_key, true, input.data(), output.data() + start, full_size);
    RunAllBlocks(m_key, true, final_block.data(), output.data() + start + full_size, kBlockSize);
  } catch (...) {
    output.resize(start);
    throw;
  }
}

}  // namespace tw::formats
