/*
 * Acts on no test fault marker: always returns false, leaving reply untouched.
 */
#include "media/metafile_helper/test_faults.h"

namespace tw::media::helper {

bool ActOnTestFault(std::span<const std::uint8_t>, protocol::JobReply&) {
  return false;
}

}  // namespace tw::media::helper
