#include "input/hook_thread.hpp"

#include "core/clock.hpp"
#include "core/log.hpp"
#include "input/hook_environment.hpp"
#include "input/keyboard_hook.hpp"

namespace orivane::input {
namespace {

// The hook's questions answered by the platform; the own-window set is read with a try-lock.
class PlatformHookEnvironment final : public HookEnvironment {
 public:
  explicit PlatformHookEnvironment(const HookThreadContext& context)
      : m_context(context), m_own_pid(context.platform.processes.own_process_id()) {}

  bool key_down(std::uint32_t vk) override { return m_context.platform.input.is_key_down(vk); }
  std::optional<platform::WindowHandle> foreground() override { return m_context.platform.windows.foreground(); }
  std::uint32_t window_process(platform::WindowHandle window) override {
    const auto info = m_context.platform.windows.info(window);
    return info ? info->process_id : 0;
  }
  std::string window_class(platform::WindowHandle window) override {
    const auto info = m_context.platform.windows.info(window);
    return info ? info->class_name : std::string();
  }
  std::uint32_t own_process() override { return m_own_pid; }
  std::optional<bool> is_own_desktop_window(platform::WindowHandle window) override {
    return m_context.window_layer.own_windows.try_contains(window);
  }
  std::uint32_t explorer_process() override { return m_context.window_layer.explorer_process_id.load(); }
  SendResult send_pie(const PieSignal& signal) override { return try_send_through(pie_signal_sender(), signal); }
  SendResult send_switcher(const SwitcherSignal& signal) override {
    return try_send_through(switcher_signal_sender(), signal);
  }
  bool inject(std::span<const platform::KeyStep> steps) override { return m_context.injector.queue(steps); }

 private:
  const HookThreadContext& m_context;
  std::uint32_t m_own_pid;
};

// The relay is left to end by itself when this process ends; its handle goes at once.
void start_hook_relay(platform::Processes& processes) {
  auto relay = processes.spawn_self({"--hook-relay", std::to_string(processes.own_process_id())});
  if (!relay) core::write_log("hook relay unavailable: " + relay.error().message);
}

}  // namespace

void input_hook_thread(const HookThreadContext& context, std::optional<core::Sender<AltEvent>> alt_events, bool qa,
                       std::stop_token stop) {
  PlatformHookEnvironment environment(context);
  KeyboardHook hook(context.flags, environment, core::system_clock(), std::move(alt_events), qa);
  platform::HookCallbacks callbacks{[&](const platform::KeyEvent& event) { return hook.on_key(event); },
                                    [&](const platform::MouseEvent& event) { hook.on_mouse(event); }};
  const auto ran = context.platform.input.run_hooks(
      callbacks, [&] { start_hook_relay(context.platform.processes); }, stop);
  if (!ran) core::write_log("desktop Alt unavailable: " + ran.error().message);
}

}  // namespace orivane::input
