#include "media/metafile_helper/seccomp_filter.h"

#include <sched.h>
#include <seccomp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace tw::media::helper {
namespace {

// System calls a decoder makes once it has its metafile: reading it and writing the answer on
// the one socket it holds, memory for the libraries and Qt, threads that Qt may start, clocks,
// the signal handling of the C library and exiting. Nothing here names a path or makes a
// descriptor.
constexpr int kAllowed[] = {
    SCMP_SYS(read),
    SCMP_SYS(write),
    SCMP_SYS(readv),
    SCMP_SYS(writev),
    SCMP_SYS(close),
    SCMP_SYS(mmap),
    SCMP_SYS(munmap),
    SCMP_SYS(mremap),
    SCMP_SYS(mprotect),
    SCMP_SYS(brk),
    SCMP_SYS(madvise),
    SCMP_SYS(futex),
    SCMP_SYS(set_robust_list),
    SCMP_SYS(rseq),
    SCMP_SYS(sched_yield),
    SCMP_SYS(sched_getaffinity),
    SCMP_SYS(getpid),
    SCMP_SYS(gettid),
    SCMP_SYS(getrandom),
    SCMP_SYS(clock_gettime),
    SCMP_SYS(clock_getres),
    SCMP_SYS(gettimeofday),
    SCMP_SYS(nanosleep),
    SCMP_SYS(clock_nanosleep),
    SCMP_SYS(rt_sigaction),
    SCMP_SYS(rt_sigprocmask),
    SCMP_SYS(rt_sigreturn),
    SCMP_SYS(sigaltstack),
    SCMP_SYS(exit),
    SCMP_SYS(exit_group),
};

// Owns a filter context while it is built.
class FilterContext {
 public:
  FilterContext() : m_context(seccomp_init(SCMP_ACT_ERRNO(EPERM))) {}
  ~FilterContext() {
    if (m_context != nullptr)
      seccomp_release(m_context);
  }
  FilterContext(const FilterContext&) = delete;
  FilterContext& operator=(const FilterContext&) = delete;
  scmp_filter_ctx Get() const { return m_context; }

 private:
  scmp_filter_ctx m_context;
};

}  // namespace

bool InstallDecoderFilter() {
  FilterContext filter;
  scmp_filter_ctx context = filter.Get();
  if (context == nullptr)
    return false;
  bool ok = true;
  for (const int call : kAllowed)
    ok = ok && seccomp_rule_add(context, SCMP_ACT_ALLOW, call, 0) == 0;
  // New threads, never new processes: clone only with CLONE_THREAD. clone3 passes its flags
  // in memory, out of the filter's sight, so it fails as missing and the C library falls back
  // to clone.
  ok = ok && seccomp_rule_add(context, SCMP_ACT_ALLOW, SCMP_SYS(clone), 1,
                              SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, CLONE_THREAD)) == 0;
  ok = ok && seccomp_rule_add(context, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) == 0;
  // abort() signals its own process, and nothing else may be signalled.
  const auto self = static_cast<scmp_datum_t>(getpid());
  ok = ok && seccomp_rule_add(context, SCMP_ACT_ALLOW, SCMP_SYS(tgkill), 1,
                              SCMP_A0(SCMP_CMP_EQ, self)) == 0;
  return ok && seccomp_load(context) == 0;
}

}  // namespace tw::media::helper
