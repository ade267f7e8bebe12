#pragma once
// A world and pages that keep every kind of the program's workers busy, for tests that quit (and start again)
// meanwhile.

#include "running_app.hpp"
#include "support/sim_world.hpp"

namespace orivane::testing_support {

// Other programs' windows for the running-windows list, Windows 11 for the dock's tray (the program's own tray host
// then runs, beside the watch that follows it), and files for the search to index.
void make_busy_world(testing::SimWorld& sim);

// Waits for the overlay, switcher and pie pages, then has each send `burst` calls without waiting: the dock's tray,
// the running windows and the search.
void keep_pages_busy(RunningApp& app, int burst);

}  // namespace orivane::testing_support
