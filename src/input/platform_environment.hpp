#pragma once
// The keyboard hook's questions answered by the platform: the key state, the foreground window and its owner,
// the program's own desktop windows (read with a try-lock) and the process-wide senders and key injector.

#include "input/hook_environment.hpp"
#include "input/hook_thread.hpp"

namespace orivane::input {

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

}  // namespace orivane::input
