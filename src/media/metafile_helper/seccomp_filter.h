#pragma once

namespace tw::media::helper {

// Shuts the calling process off from files, the network and other processes for good: only
// reading and writing descriptors it already holds, memory management, threads, time, signals
// to itself and exiting stay allowed; every other system call fails with EPERM. Sets the
// no-new-privileges flag. Returns false when the filter could not be installed, in which case
// the caller must not go on.
bool InstallDecoderFilter();

}  // namespace tw::media::helper
