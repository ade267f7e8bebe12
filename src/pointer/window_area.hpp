#pragma once
// Where a window takes the pointer, in physical screen pixels, the space the cursor is read in. An overlay
// covers its whole monitor but takes input only in its region (its fences, its dock, an open menu), so the
// pointer is over the window only when it is over the region; a window without a region takes it anywhere
// in its rectangle.

#include <optional>
#include <vector>

#include "platform/windows.hpp"
#include "scanner/monitor_info.hpp"
#include "webshell/window.hpp"

namespace orivane::pointer {

struct WindowArea {
  platform::Rect rect;                     // screen pixels
  std::optional<platform::Region> region;  // relative to the rectangle's top-left corner; none: all of it
};

// Within the rectangle and, when the window has a region, within the region too.
bool area_holds(const WindowArea& area, platform::Point point);

// The rectangle of a window known only by its page record, whose position and size are logical pixels, in
// screen pixels: scaled by the monitor whose logical extent holds its top-left corner (the first in list
// order), or by 1 when none does.
platform::Rect page_rect_in_pixels(webshell::LogicalPosition position, webshell::LogicalSize size,
                                   const std::vector<scanner::MonitorInfo>& monitors);

}  // namespace orivane::pointer
