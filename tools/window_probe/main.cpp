// Answers what another program sees of the windows on the screen, one line per question, so a test can check the
// program's native windows as the system keeps them rather than as the program remembers them.
// Usage: orivane_window_probe at <x> <y> [<x> <y>...]   the top-level window that takes the pointer at each point
//                                                       (screen pixels): "<class>\t<title>", or "none"
//        orivane_window_probe window <title>            the first top-level window with that title:
//                                                       "shown|hidden <left> <top> <right> <bottom>", or "absent"
//        orivane_window_probe foreground                the top-level window that has the foreground:
//                                                       "<class>\t<title>", or "none"
// Prints the reason and exits with 1 on a malformed question.

#include <charconv>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace {

using orivane::platform::Windows;

std::optional<std::int32_t> coordinate(std::string_view text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string describe_top_level(Windows& windows, std::optional<orivane::platform::WindowHandle> window) {
  if (!window) return "none";
  const auto info = windows.info(windows.root_of(*window));
  if (!info) return "none";
  return info->class_name + "\t" + info->title;
}

int windows_at(Windows& windows, std::span<char*> points) {
  if (points.empty() || points.size() % 2 != 0) {
    std::fprintf(stderr, "orivane_window_probe: at takes pairs of numbers\n");
    return 1;
  }
  for (std::size_t i = 0; i < points.size(); i += 2) {
    const auto x = coordinate(points[i]);
    const auto y = coordinate(points[i + 1]);
    if (!x || !y) {
      std::fprintf(stderr, "orivane_window_probe: not a point: %s %s\n", points[i], points[i + 1]);
      return 1;
    }
    std::printf("%s\n", describe_top_level(windows, windows.window_from_point({*x, *y})).c_str());
  }
  return 0;
}

int window_titled(Windows& windows, std::string_view title) {
  for (const auto handle : windows.top_level_windows()) {
    const auto info = windows.info(handle);
    if (!info || info->title != title) continue;
    std::printf("%s %d %d %d %d\n", windows.is_visible(handle) ? "shown" : "hidden", info->rect.left, info->rect.top,
                info->rect.right, info->rect.bottom);
    return 0;
  }
  std::printf("absent\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<char*> arguments(argv, static_cast<std::size_t>(argc));
  const std::string_view question = arguments.size() > 1 ? arguments[1] : "";
  const bool well_formed = question == "at" || (question == "window" && arguments.size() == 3) ||
                           (question == "foreground" && arguments.size() == 2);
  if (!well_formed) {
    std::fprintf(stderr, "usage: orivane_window_probe at <x> <y> [<x> <y>...] | window <title> | foreground\n");
    return 1;
  }
  auto made = orivane::platform::make_platform();
  if (!made) {
    std::fprintf(stderr, "orivane_window_probe: no platform: %s\n", made.error().message.c_str());
    return 1;
  }
  Windows& windows = (*made)->windows;
  if (question == "at") return windows_at(windows, arguments.subspan(2));
  if (question == "window") return window_titled(windows, arguments[2]);
  std::printf("%s\n", describe_top_level(windows, windows.foreground()).c_str());
  return 0;
}
