#pragma once

#include <string>

namespace tw::platform {

// The one resolver for file names that come from game and skin files. Both "\" and "/"
// separate components. When the name exists as written it is returned with "\" turned into
// "/"; otherwise each missing component is looked up in its directory without regard to
// letter case (ASCII and Windows-1250 letters), comparing the written bytes with each entry
// taken as raw Windows-1250 bytes and as UTF-8. When nothing matches, the name is returned as
// written, with "\" turned into "/". Never throws.
std::string ResolvePath(const std::string& name);

}  // namespace tw::platform
