/*
 * Maps each deciphered game's canonical path to the SHA-256 of the enciphered file it came from.
 * AddList splits a sha256sum-style list into lines and passes each to Add. Read returns a file's
 * bytes with its digest, and throws the cipher's error for a path never added.
 */
#include "web/deciphered_games.h"

#include <algorithm>
#include <string_view>

#include "base/error.h"
#include "engine/file_limits.h"
#include "formats/cipher.h"
#include "platform/files.h"

namespace tw::web {
namespace {

// What a digest list may hold: a line per game of a large export is far below this.
constexpr std::size_t kMaxListBytes = 16u * 1024 * 1024;
constexpr std::size_t kDigestLength = 64;

// Only lowercase hex digits pass, as sha256sum writes them.
bool IsDigest(std::string_view text) {
  return text.size() == kDigestLength && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace

void DecipheredGames::Add(const std::string& path, const std::string& sha256) {
  if (!IsDigest(sha256))
    throw tw::Error("Not a SHA-256 digest for " + path + ": " + sha256);
  // Different spellings of one file share an entry; adding a path again keeps the last digest.
  m_digests[platform::CanonicalPath(path)] = sha256;
}

void DecipheredGames::AddList(const std::string& list_path) {
  const std::vector<std::uint8_t> bytes = platform::ReadWholeFile(list_path, kMaxListBytes);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::size_t line_number = 0;
  // A last line without "\n" is still read, and a trailing "\n" ends the loop without an empty
  // line.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++line_number;
    // "DIGEST  PATH", or "DIGEST *PATH" for a file digested in binary mode.
    if (line.size() <= kDigestLength + 2 || line[kDigestLength] != ' ' ||
        (line[kDigestLength + 1] != ' ' && line[kDigestLength + 1] != '*'))
      throw tw::Error("Line " + std::to_string(line_number) + " of " + list_path +
                      " names no digest and file");
    // The path starts after the two separator characters: 64 digits, then "  game.txt", gives
    // "game.txt".
    Add(std::string(line.substr(kDigestLength + 2)), std::string(line.substr(0, kDigestLength)));
  }
}

engine::GameScript DecipheredGames::Read(const std::string& path) const {
  engine::GameScript script;
  // Reading comes before the lookup, so an unreadable file throws the reading error even if it was
  // added.
  script.plain = platform::ReadWholeFile(path, engine::kMaxGameFileBytes);
  const auto found = m_digests.find(platform::CanonicalPath(path));
  if (found == m_digests.end())
    throw formats::CipherError();
  script.sha256 = found->second;
  return script;
}

}  // namespace tw::web
