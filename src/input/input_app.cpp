#include "input/input_app.hpp"

#include "core/env.hpp"
#include "core/log.hpp"
#include "core/stop.hpp"
#include "hotkey/hotkey.hpp"
#include "input/alt_dispatch.hpp"
#include "input/hook_thread.hpp"
#include "input/input_flags.hpp"
#include "input/own_window_keys.hpp"
#include "input/synthetic.hpp"

namespace orivane::input {

// Outside an anonymous namespace: InputThreads, named in the header, holds one.
class AppDispatchEnvironment final : public AltDispatchEnvironment {
 public:
  explicit AppDispatchEnvironment(const state::Desktop& desktop) : m_desktop(desktop) {}

  bool shutting_down() override { return m_desktop.state.shutting_down.load(); }
  std::optional<platform::WindowHandle> foreground() override { return m_desktop.platform.windows.foreground(); }
  std::optional<std::string> page_label(platform::WindowHandle window) override {
    return own_page_label(m_desktop.state, window);
  }
  core::Result<platform::GuiThreadInfo> gui_thread_of(platform::WindowHandle window) override {
    auto& windows = m_desktop.platform.windows;
    return windows.gui_thread_info(windows.window_thread(window));
  }
  std::string window_class(platform::WindowHandle window) override {
    const auto info = m_desktop.platform.windows.info(window);
    return info ? info->class_name : std::string();
  }
  void emit_to(const std::string& label, std::string_view event) override {
    m_desktop.app.emit_to(label, event, nullptr);
  }
  void emit_all(std::string_view event) override { m_desktop.app.emit_all(event, nullptr); }
  void log(const std::string& line) override { core::write_log(line); }

 private:
  state::Desktop m_desktop;
};

class InputThreads {
 public:
  InputThreads(const state::Desktop& desktop, SwitchSpaceByIndex switch_space)
      : m_injector(desktop.platform.input),
        m_context{desktop.platform, desktop.state.window_layer, m_injector, shared_input_flags(),
                  [desktop](const platform::KeyEvent& key) { hand_key_to_own_window(desktop, key); }},
        m_dispatch_environment(desktop),
        m_space_worker(std::move(switch_space)) {
    const bool qa = input_qa_mode();
    auto [sender, receiver] = core::bounded_channel<AltEvent>(alt_channel_capacity);
    // The dispatcher starts first, so the hook's first event has a reader.
    m_dispatcher = core::NamedThread(
        "desktop-alt-dispatch",
        [this, qa, events = std::make_shared<core::Receiver<AltEvent>>(std::move(receiver))](core::StopToken stop) {
          core::StopCallback close(stop, [&] { events->close(); });
          alt_watcher(*events, m_dispatch_environment, qa);
        });
    m_hook = core::NamedThread("desktop-alt-hook",
                               [this, qa, alt = std::make_shared<core::Sender<AltEvent>>(std::move(sender))](
                                   core::StopToken stop) { input_hook_thread(m_context, std::move(*alt), qa, stop); });
    m_space_hotkeys = core::NamedThread("space-hotkeys", [this, &input = desktop.platform.input](core::StopToken stop) {
      space_hotkeys_thread(input, m_space_worker, stop);
    });
  }

  ~InputThreads() {
    m_hook = {};  // its end drops the Alt sender, which ends the dispatcher
    m_dispatcher = {};
    m_space_hotkeys = {};
    if (const std::string dropped = dropped_signals_text(); !dropped.empty()) core::write_log("input: " + dropped);
  }

 private:
  KeyInjector m_injector;
  HookThreadContext m_context;
  AppDispatchEnvironment m_dispatch_environment;
  SpaceSwitchWorker m_space_worker;
  core::NamedThread m_dispatcher;
  core::NamedThread m_space_hotkeys;
  core::NamedThread m_hook;
};

void InputThreadsDeleter::operator()(InputThreads* threads) const { delete threads; }

InputThreadsHandle start_input_threads(const state::Desktop& desktop, SwitchSpaceByIndex switch_space) {
  return InputThreadsHandle(new InputThreads(desktop, std::move(switch_space)));
}

void apply_input_settings(const config::Settings& settings) {
  InputFlags& flags = shared_input_flags();
  const auto parsed = settings.pie_menu ? hotkey::parse_hotkey(settings.pie_hotkey) : std::nullopt;
  flags.pie_hotkey_word.store(parsed ? hotkey::hotkey_word(*parsed) : 0);
  flags.switcher_enabled.store(settings.switcher);
}

bool input_qa_mode() { return core::env_var("DATA_DIR").has_value() && core::env_var("QA_DEBUG_PORT").has_value(); }

std::string dropped_signals_text() {
  const InputFlags& flags = shared_input_flags();
  const std::uint64_t pie = flags.dropped_pie, switcher = flags.dropped_switcher, alt = flags.dropped_alt,
                      injections = flags.dropped_injections;
  if (pie + switcher + alt + injections == 0) return {};
  return "dropped signals pie=" + std::to_string(pie) + " switcher=" + std::to_string(switcher) +
         " alt=" + std::to_string(alt) + " injections=" + std::to_string(injections);
}

}  // namespace orivane::input
