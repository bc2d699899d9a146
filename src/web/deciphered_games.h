#pragma once

#include <map>
#include <string>

#include "engine/game_script.h"

namespace tw::web {

// The games of a host without the cipher (the browser): files that hold a game's plain script
// in place of its enciphered bytes, each with the SHA-256 of the enciphered file it was made
// from, so that saves are keyed as on the desktop. Files are known by their canonical path.
class DecipheredGames {
 public:
  // Takes the existing file at `path` as a deciphered game whose enciphered file had the
  // digest `sha256` (64 hex digits; throws tw::Error for anything else).
  void Add(const std::string& path, const std::string& sha256);
  // Adds the games of a list in the form `sha256sum` writes ("DIGEST  PATH" a line). Throws
  // tw::Error naming the list when it cannot be read or a line is not of that form.
  void AddList(const std::string& list_path);

  // The engine's script reader: the file's bytes (at most kMaxGameFileBytes) as its script,
  // with its digest. Throws what reading throws; a file that was not added was not deciphered
  // ahead of time and is refused as the cipher refuses a file that holds no game.
  engine::GameScript Read(const std::string& path) const;

 private:
  std::map<std::string, std::string> m_digests;
};

}  // namespace tw::web
