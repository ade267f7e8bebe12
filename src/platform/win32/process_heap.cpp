#include "platform/process_heap.hpp"

#include <windows.h>

namespace orivane::platform {

void tune_process_heap() {
  // One process heap serves every thread; the low-fragmentation front end keeps small blocks of bursts
  // from scattering it. It is on by default from Windows Vista on, and asked for here so it stays so.
  ULONG low_fragmentation = 2;
  (void)::HeapSetInformation(::GetProcessHeap(), HeapCompatibilityInformation, &low_fragmentation,
                             sizeof low_fragmentation);
}

}  // namespace orivane::platform
