#pragma once
// Input in the simulated world: tests and the control page append events to the world's input queue, and the
// process that holds the oldest living keyboard hook delivers them in order to its callbacks (state layout in
// docs/architecture.md, key "input").

#include <memory>

#include "platform/input.hpp"
#include "platform/sim/world.hpp"

namespace orivane::platform::sim {

std::unique_ptr<Input> make_sim_input(std::shared_ptr<World> world);

// Delivers what is queued now to `callbacks` on the calling thread, whoever holds the hooks, and writes the
// record; gives the number of events taken. Bulk tests use it instead of a hook loop.
std::size_t deliver_queued_input(Input& input, const HookCallbacks& callbacks);

}  // namespace orivane::platform::sim
