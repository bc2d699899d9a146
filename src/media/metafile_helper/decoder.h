#pragma once

#include "media/metafile_helper/preparation.h"

namespace tw::media::helper {

// Runs one decoder in a freshly forked copy of the helper: keeps only `job_socket` (as
// descriptor 3) and the standard streams, dies with the helper, limits its address space,
// processor time, core dumps and file sizes, installs the seccomp filter, and only then reads
// the request and the metafile, decodes it and writes the answer (metafile_protocol.h). Never
// returns; a decoder that cannot shut itself off exits without answering.
[[noreturn]] void RunDecoder(int job_socket, Preparation& preparation);

}  // namespace tw::media::helper
