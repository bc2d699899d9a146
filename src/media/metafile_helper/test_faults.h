#pragma once

// Faults that only the test build of the helper acts on, so tests can watch the player survive
// a decoder that crashes or hangs and see that a decoder cannot open a file. The production
// build links no_test_faults.cpp, which acts on nothing.

#include <cstdint>
#include <span>

#include "media/metafile_protocol.h"

namespace tw::media::helper {

// Called in the decoder, after it has shut itself off, with the metafile's bytes. When they
// carry a fault marker ("tw-test-fault:crash", ":hang" or ":open", e.g. in a comment record),
// crashes, hangs, or tries to open a file and returns true with `reply` telling what happened.
// ":stderr" writes a line to standard error and goes on (returns false).
// Returns false (and does nothing) otherwise, and always in the production build.
bool ActOnTestFault(std::span<const std::uint8_t> bytes, protocol::JobReply& reply);

}  // namespace tw::media::helper
