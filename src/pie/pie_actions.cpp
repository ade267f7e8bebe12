#include "pie/pie_actions.hpp"

#include "input/synthetic.hpp"
#include "overlay/overlay_windows.hpp"
#include "pie/pie_popups.hpp"
#include "running/activation.hpp"
#include "spaces/desktop_access.hpp"
#include "taskbar/taskbars.hpp"
#include "webshell/webview_windows.hpp"

namespace orivane::pie {
namespace {

constexpr std::chrono::milliseconds ctrl_alt_tab_delay{60};
constexpr std::string_view settings_label = "settings";

// Claims the switcher for a sticky open; false when it is off or already open.
bool claim_switcher(input::InputFlags& flags) {
  if (!flags.switcher_enabled) return false;
  bool idle = false;
  // Compare-and-swap, so a switcher the hook opens at the same moment is not claimed twice.
  if (!flags.switcher_active.compare_exchange_strong(idle, true)) return false;
  flags.switcher_sticky = true;
  return true;
}

}  // namespace

void pie_open_settings(const state::Desktop& desktop) {
  close_pie_menu(desktop);
  webshell::show_settings_window(desktop.app);
  // Only a settings window with a native window of its own can be pushed to the front here.
  if (const auto window = overlay::native_window(desktop.state, settings_label)) {
    (void)running::force_foreground_window(desktop.platform.windows, *window);
  }
}

core::Result<void> pie_show_desktop(const state::Desktop& desktop) {
  close_pie_menu(desktop);
  auto& windows = desktop.platform.windows;
  const auto taskbar = taskbar::find_real_taskbar(windows);
  if (!taskbar) return core::user_error("找不到 Windows 任务栏窗口");
  if (auto posted = windows.post_command(*taskbar, show_desktop_command); !posted) {
    return core::user_error("显示桌面失败：" + spaces::os_error_text(posted.error()));
  }
  return core::ok();
}

void pie_alt_tab(const state::Desktop& desktop, input::InputFlags& flags,
                 input::SignalSlot<input::SwitcherSignal>& switcher) {
  close_pie_menu(desktop);
  if (claim_switcher(flags)) {
    auto* sender = switcher.get();
    if (sender != nullptr &&
        sender->try_send(input::SwitcherOpen{.reverse = false, .sticky = true}) == core::SendStatus::sent) {
      return;
    }
    // Nobody will open the switcher: the flags the claim set would leave the hook routing keys to it.
    flags.switcher_sticky = false;
    flags.switcher_active = false;
  }
  desktop.state.timers.schedule_after(ctrl_alt_tab_delay, [&input = desktop.platform.input] {
    (void)input::send_key_sequence(input, input::ctrl_alt_tab_sequence());
  });
}

}  // namespace orivane::pie
