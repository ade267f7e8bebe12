#include "running/running_window.hpp"

#include <charconv>
#include <cstdint>

namespace orivane::running {

const core::json::Record<RunningWindow>& json_record(std::type_identity<RunningWindow>) {
  static const core::json::Record<RunningWindow> record{"RunningWindow",
                                                        {{"hwnd", &RunningWindow::hwnd},
                                                         {"pid", &RunningWindow::pid},
                                                         {"title", &RunningWindow::title},
                                                         {"appId", &RunningWindow::app_id},
                                                         {"appName", &RunningWindow::app_name},
                                                         {"exe", &RunningWindow::exe},
                                                         {"icon", &RunningWindow::icon},
                                                         {"minimized", &RunningWindow::minimized},
                                                         {"foreground", &RunningWindow::foreground}}};
  return record;
}

std::string handle_text(platform::WindowHandle window) {
  return std::to_string(static_cast<std::int64_t>(window.value));
}

std::optional<platform::WindowHandle> parse_handle_text(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // from_chars takes no sign of its own here, so the digits alone are read, as an unsigned magnitude.
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
  if (magnitude == 0 || magnitude > limit) return std::nullopt;
  return platform::WindowHandle{negative ? ~magnitude + 1 : magnitude};
}

}  // namespace orivane::running
