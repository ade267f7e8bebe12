// Answers what another program sees of the windows on the screen, one line per question, so a test can check the
// program's native windows as the system keeps them rather than as the program remembers them; and minimises a
// window as its taskbar button or Win+Down does, which another program may do too.
// Usage: orivane_window_probe at <x> <y> [<x> <y>...]   the top-level window that takes the pointer at each point
//                                                       (screen pixels): "<class>\t<title>", or "none"
//        orivane_window_probe window <title>            the first top-level window with that title:
//                                                       "shown|minimised|hidden <left> <top> <right> <bottom>", or
//                                                       "absent"
//        orivane_window_probe class <class>             the same of the first top-level window of that class (ASCII
//                                                       names a window whose title a command line may not carry)
//        orivane_window_probe minimise <class>          asks the first top-level window of that class to minimise:
//                                                       "asked", or "absent"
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

// The first top-level window whose title or class is `name`, in z-order.
std::optional<orivane::platform::WindowInfo> first_window(Windows& windows, std::string_view name, bool by_class) {
  for (const auto handle : windows.top_level_windows()) {
    auto info = windows.info(handle);
    if (info && (by_class ? info->class_name : info->title) == name) return std::move(*info);
  }
  return std::nullopt;
}

int describe_window(Windows& windows, std::string_view name, bool by_class) {
  const auto info = first_window(windows, name, by_class);
  if (!info) {
    std::printf("absent\n");
    return 0;
  }
  const char* state = !windows.is_visible(info->handle)                                ? "hidden"
                      : (info->style & orivane::platform::window_style::minimize) != 0 ? "minimised"
                                                                                       : "shown";
  std::printf("%s %d %d %d %d\n", state, info->rect.left, info->rect.top, info->rect.right, info->rect.bottom);
  return 0;
}

// As the taskbar button does: the window's own minimise command, which its thread carries out.
int minimise_window(orivane::platform::Platform& platform, std::string_view class_name) {
  constexpr std::uint32_t system_command = 0x0112;    // WM_SYSCOMMAND
  constexpr std::uint64_t minimise_command = 0xF020;  // SC_MINIMIZE
  const auto info = first_window(platform.windows, class_name, true);
  if (!info) {
    std::printf("absent\n");
    return 0;
  }
  if (auto posted = platform.notify_area.post_message(info->handle, system_command, minimise_command, 0); !posted) {
    std::fprintf(stderr, "orivane_window_probe: cannot ask it to minimise: %s\n", posted.error().message.c_str());
    return 1;
  }
  std::printf("asked\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<char*> arguments(argv, static_cast<std::size_t>(argc));
  const std::string_view question = arguments.size() > 1 ? arguments[1] : "";
  const bool named = question == "window" || question == "class" || question == "minimise";
  const bool well_formed =
      question == "at" || (named && arguments.size() == 3) || (question == "foreground" && arguments.size() == 2);
  if (!well_formed) {
    std::fprintf(stderr,
                 "usage: orivane_window_probe at <x> <y> [<x> <y>...] | window <title> | class <class> | "
                 "minimise <class> | foreground\n");
    return 1;
  }
  auto made = orivane::platform::make_platform();
  if (!made) {
    std::fprintf(stderr, "orivane_window_probe: no platform: %s\n", made.error().message.c_str());
    return 1;
  }
  Windows& windows = (*made)->windows;
  if (question == "at") return windows_at(windows, arguments.subspan(2));
  if (question == "window" || question == "class") return describe_window(windows, arguments[2], question == "class");
  if (question == "minimise") return minimise_window(**made, arguments[2]);
  std::printf("%s\n", describe_top_level(windows, windows.foreground()).c_str());
  return 0;
}
