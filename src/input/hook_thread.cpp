#include "input/hook_thread.hpp"

#include "core/clock.hpp"
#include "core/log.hpp"
#include "input/keyboard_hook.hpp"
#include "input/platform_environment.hpp"

namespace orivane::input {
namespace {

// The relay is left to end by itself when this process ends; its handle goes at once.
void start_hook_relay(platform::Processes& processes) {
  auto relay = processes.spawn_self({"--hook-relay", std::to_string(processes.own_process_id())});
  if (!relay) core::write_log("hook relay unavailable: " + relay.error().message);
}

}  // namespace

void input_hook_thread(const HookThreadContext& context, std::optional<core::Sender<AltEvent>> alt_events, bool qa,
                       core::StopToken stop) {
  PlatformHookEnvironment environment(context);
  KeyboardHook hook(context.flags, environment, core::system_clock(), std::move(alt_events), qa);
  platform::HookCallbacks callbacks{
      [&](const platform::KeyEvent& event) { return hook.on_key(event); },
      [&](const platform::MouseEvent& event) { hook.on_mouse(event); },
      [](const core::Result<void>& installed) {
        core::write_log(installed ? std::string("desktop Alt: hooks installed again after an unlock or resume")
                                  : "desktop Alt: the hooks were not installed again after an unlock or resume, the "
                                    "earlier ones stay: " +
                                        installed.error().message);
      },
      [](const std::string& line) { core::write_log("desktop Alt: " + line); },
      [&] { return std::string(hook.pass_reason()); },
      context.passed_key};
  const auto ran = context.platform.input.run_hooks(
      callbacks, [&] { start_hook_relay(context.platform.processes); }, stop);
  if (!ran) core::write_log("desktop Alt unavailable: " + ran.error().message);
}

}  // namespace orivane::input
