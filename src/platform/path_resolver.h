#pragma once

#include <string>

namespace tw::platform {

// The one resolver for file names that come from game and skin files. A relative name is
// looked up inside `folder` (a game's folder: empty for the process's current directory, else
// ending in "/"), which is taken as it is; an absolute name stands alone. Both "\" and "/"
// separate components. When the name exists as written it is returned with "\" turned into
// "/"; otherwise each missing component is looked up in its directory without regard to
// letter case (ASCII and Windows-1250 letters), comparing the written bytes with each entry
// taken as raw Windows-1250 bytes and as UTF-8. When nothing matches, the name is returned as
// written, with "\" turned into "/". A relative name comes back behind `folder` either way;
// an empty name comes back empty. Never throws.
std::string ResolvePath(const std::string& name, const std::string& folder);

// How a person knows the file at `path` that ResolvePath found in `folder`: its name inside
// the folder when it lies there, else `path` whole. Messages and listings name media this way,
// as the game wrote them.
std::string NameInFolder(const std::string& path, const std::string& folder);

}  // namespace tw::platform
