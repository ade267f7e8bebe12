#include "platform/process_heap.hpp"

#include <malloc.h>

namespace orivane::platform {

void tune_process_heap() {
  // glibc gives each thread that allocates its own arena and keeps what the arena once held; two arenas
  // and fixed trim and mmap thresholds (the dynamic ones only ever grow) hand freed bursts back to the
  // system, as the single Windows process heap does.
  constexpr int threshold = 128 * 1024;
  (void)::mallopt(M_ARENA_MAX, 2);
  (void)::mallopt(M_TRIM_THRESHOLD, threshold);
  (void)::mallopt(M_MMAP_THRESHOLD, threshold);
}

}  // namespace orivane::platform
