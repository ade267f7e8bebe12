#pragma once
// One application window as the pages see it, named across the bridge by the pair (handle as signed decimal
// text, owning process id), so that a handle reused by another process is never mistaken for the old window.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/json/record.hpp"
#include "platform/types.hpp"

namespace orivane::running {

struct RunningWindow {
  std::string hwnd;       // the handle read as a signed 64-bit number, in decimal
  std::uint32_t pid = 0;  // the process owning this window (a store app's frame host, not the app)
  std::string title;      // trimmed, never empty
  std::string app_id;     // the executable's path in lower case, or "pid:{}" when it cannot be read
  std::string app_name;
  std::string exe;                  // the path as the system gives it, "" when it cannot be read
  std::optional<std::string> icon;  // a cached 96 x 96 PNG
  bool minimized = false;
  bool foreground = false;  // the foreground window, or the root owner of it
};

const core::json::Record<RunningWindow>& json_record(std::type_identity<RunningWindow>);

std::string handle_text(platform::WindowHandle window);

// An optional "+" or "-" and one or more ASCII digits, nothing else, within the signed 64-bit range and not 0;
// none otherwise.
std::optional<platform::WindowHandle> parse_handle_text(std::string_view text);

}  // namespace orivane::running
