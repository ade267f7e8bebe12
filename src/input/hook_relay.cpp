#include "input/hook_relay.hpp"

#include <future>

#include "core/thread.hpp"

namespace orivane::input {

int run_hook_relay(platform::Platform& platform, std::uint32_t parent_id) {
  // Opened by descriptor, so a later process that reuses the id is never mistaken for the parent.
  auto parent = platform.processes.open_process(parent_id);
  if (!parent) return 1;
  std::promise<bool> installed;
  auto hook_ready = installed.get_future();
  core::NamedThread hook("hook-relay", [&](core::StopToken stop) {
    bool told = false;
    const platform::HookCallbacks passthrough{[](const platform::KeyEvent&) { return platform::Verdict::pass; }, {}};
    const auto ran = platform.input.run_hooks(
        passthrough,
        [&] {
          told = true;
          installed.set_value(true);
        },
        stop);
    if (!told) installed.set_value(ran.ok());
  });
  if (!hook_ready.get()) return 1;
  (void)(*parent)->wait_exit(std::nullopt);
  return 0;
}

}  // namespace orivane::input
