#pragma once
// How the process's heap is kept. A resident program with many mostly idle threads should not hold memory
// its bursts (a snapshot for a page, a batch of icons) freed long ago.

namespace orivane::platform {

// Called once at process start, before any thread is started.
void tune_process_heap();

}  // namespace orivane::platform
