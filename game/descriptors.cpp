// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/descriptors.h"

#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace talvix {

namespace {
// Well above the need, and below where a child that still uses select() would see descriptors it
// cannot watch.
constexpr rlim_t RaisedLimit = 1024;

// The descriptors below `limit` that are not open.
int FreeBelow(rlim_t limit) {
  int free = 0;
  for (rlim_t fd = 0; fd < limit; ++fd)
    if (fcntl(static_cast<int>(fd), F_GETFD) == -1) ++free;
  return free;
}
}  // namespace

bool EnsureDescriptors() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= RaisedLimit)
    return true;
  if (FreeBelow(limit.rlim_cur) >= DescriptorsNeeded) return true;
  const rlim_t raised = limit.rlim_max == RLIM_INFINITY ? RaisedLimit : std::min(limit.rlim_max, RaisedLimit);
  if (raised > limit.rlim_cur) {
    limit.rlim_cur = raised;
    if (setrlimit(RLIMIT_NOFILE, &limit) == 0 && FreeBelow(limit.rlim_cur) >= DescriptorsNeeded) return true;
    getrlimit(RLIMIT_NOFILE, &limit);
  }
  std::fprintf(stderr,
               "talvix: too few file descriptors: %d free under a limit of %llu, and the game needs %d; raise the "
               "limit with ulimit -n\n",
               FreeBelow(limit.rlim_cur), static_cast<unsigned long long>(limit.rlim_cur), DescriptorsNeeded);
  return false;
}

}  // namespace talvix
