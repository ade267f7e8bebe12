#pragma once
// Whether the pie may open over the foreground window. A program running full-screen Direct3D, a program the
// user excluded, or a borderless window that covers its monitor (a video player, a game) keeps the hot key;
// the desktop and browsers in their full-screen mode never do. The decision is a pure function of what
// the system tells about the foreground; `read_foreground` asks the system.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

namespace orivane::pie {

struct ForegroundFacts {
  std::optional<std::uint32_t> notification_state;  // none when the shell could not say
  std::string program;                              // the normalized program name; empty when unknown
  bool has_window = false;                          // the hot key came with a foreground window
  std::string class_name;
  std::uint32_t style = 0;
  std::optional<platform::Rect> window_rect;   // none when it could not be read
  std::optional<platform::Rect> monitor_rect;  // the monitor nearest the window; none when unknown
};

// The reason the pie stays closed, as the log line gives it, or none when it may open. The checks run in
// order: full-screen Direct3D, the exclusion list, the desktop, then the full-screen window test.
std::optional<std::string> refusal_reason(const ForegroundFacts& facts, const std::vector<std::string>& excluded);

// Borderless windows of these programs cover the monitor in their own full-screen mode and still get the pie.
bool is_listed_browser(std::string_view program);

// What `refusal_reason` needs, read from the system; `program` is the foreground process's normalized name.
ForegroundFacts read_foreground(platform::Platform& platform, std::optional<platform::WindowHandle> window,
                                std::string program);

}  // namespace orivane::pie
