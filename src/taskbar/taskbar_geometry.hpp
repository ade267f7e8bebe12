#pragma once
// Where a taskbar's notification area lies, whether the pointer is over a taskbar or the shell's pop-ups
// beside it, and keeping a shown taskbar inside its monitor.

#include <optional>
#include <vector>

#include "platform/monitors.hpp"
#include "platform/windows.hpp"
#include "taskbar/taskbars.hpp"

namespace orivane::taskbar {

// The "TrayNotifyWnd" child of a horizontal taskbar relative to the taskbar's top-left corner (the
// coordinates of window regions); none for a vertical bar, or when the child is missing, empty or sticks out.
std::optional<platform::Rect> notify_area_rect(platform::Windows& windows, const SavedWindow& taskbar);

// True over any taskbar's rectangle, over a menu or one of the shell's taskbar pop-ups, and when the pointer
// cannot be read (a reveal then stays).
bool cursor_over_taskbar(platform::Windows& windows, const std::vector<SavedWindow>& taskbars);

// The position that keeps a bar inside the monitor: a horizontal bar moves only up or down, a vertical one only
// sideways; the size never changes. None when it already fits.
std::optional<platform::Point> clamped_position(platform::Rect bar, platform::Rect monitor);

// Moves the window into the monitor nearest to it, when it sticks out.
void clamp_to_monitor(platform::Windows& windows, const std::vector<platform::MonitorDesc>& monitors,
                      const SavedWindow& taskbar);

}  // namespace orivane::taskbar
