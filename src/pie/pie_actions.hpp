#pragma once
// The pie's slots that need native work of their own: opening the settings window in front of everything,
// showing the desktop through the taskbar, and handing the window switch to the program's switcher (or, when
// that is off or busy, to the system's Alt+Tab). Each closes the pie first.

#include <optional>

#include "core/result.hpp"
#include "input/input_flags.hpp"
#include "input/signals.hpp"
#include "state/desktop.hpp"

namespace orivane::pie {

// The taskbar's command that shows the desktop.
inline constexpr std::uint32_t show_desktop_command = 407;

// Opens the settings window, or brings the open one forward, as the tray and the pages do; then pushes it to
// the foreground, which the system would otherwise keep with the program the pie was opened over.
void pie_open_settings(const state::Desktop& desktop);

// "找不到 Windows 任务栏窗口" without a taskbar, "显示桌面失败：…" when the command cannot be posted.
core::Result<void> pie_show_desktop(const state::Desktop& desktop);

// Opens the program's switcher in its sticky mode when it is on and not open; otherwise types Ctrl+Alt+Tab
// 60 ms later so the system's own switcher opens.
void pie_alt_tab(const state::Desktop& desktop, input::InputFlags& flags,
                 input::SignalSlot<input::SwitcherSignal>& switcher);

}  // namespace orivane::pie
