// Prints the target of a shortcut file as the system's shell resolves it, one line, so a script can check where
// a Start-menu entry points.
// Usage: orivane_shortcut_target <shortcut file>
// Prints the reason and exits with 1 when the shortcut cannot be read.

#include <cstdio>
#include <span>
#include <string>

#include "platform/platform.hpp"

int main(int argc, char** argv) {
  const std::span<char*> arguments(argv, static_cast<std::size_t>(argc));
  if (arguments.size() != 2) {
    std::fprintf(stderr, "usage: orivane_shortcut_target <shortcut file>\n");
    return 1;
  }
  auto made = orivane::platform::make_platform();
  if (!made) {
    std::fprintf(stderr, "orivane_shortcut_target: no platform: %s\n", made.error().message.c_str());
    return 1;
  }
  orivane::platform::Platform& platform = **made;
  platform.com.init_single_threaded();
  const std::string path = platform.files.from_outside(arguments[1]);
  const auto link = platform.shell.read_shortcut(path);
  if (!link) {
    std::fprintf(stderr, "orivane_shortcut_target: %s: %s\n", path.c_str(), link.error().message.c_str());
    return 1;
  }
  std::printf("%s\n", link->target.c_str());
  return 0;
}
