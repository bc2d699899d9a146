// Reads arbitrary bytes as the player's settings file: the reader takes them or refuses them
// whole, never crashes; what it takes, written back out, reads back to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/core/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const tw::app::Settings::Parsed parsed = tw::app::Settings::Parse(bytes);
  if (!parsed.ok) {
    if (!parsed.values.empty() || parsed.problem.isEmpty())
      std::abort();
    return 0;
  }
  const QByteArray written = tw::app::Settings::Format(parsed.values);
  const tw::app::Settings::Parsed again = tw::app::Settings::Parse(
      std::string_view(written.constData(), static_cast<std::size_t>(written.size())));
  if (!again.ok || again.values != parsed.values)
    std::abort();
  return 0;
}
