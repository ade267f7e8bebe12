#include "platform/sim/exact_open.hpp"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/sim/drive_table.hpp"

namespace orivane::platform::sim {
namespace {

// The path below the drive's root with "/" separators, or none when a component needs the long way.
bool relative_host_path(std::string_view windows_path, std::string& out) {
  if (windows_path.size() < 3 || windows_path[1] != ':' || windows_path[2] != '\\') return false;
  std::string_view rest = windows_path.substr(3);
  while (!rest.empty() && rest.back() == '\\') rest.remove_suffix(1);
  out.reserve(rest.size() + 2);
  out = ".";
  while (!rest.empty()) {
    const auto cut = rest.find('\\');
    const std::string_view part = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    if (part.empty() || part == "." || part == ".." || part.find('/') != std::string_view::npos ||
        has_invalid_character(part)) {
      return false;
    }
    out.push_back('/');
    out.append(part);
  }
  return true;
}

}  // namespace

int open_exact(int drive_folder, std::string_view windows_path, int flags) {
  std::string relative;
  if (drive_folder < 0 || !relative_host_path(windows_path, relative)) return -1;
  open_how how{};
  how.flags = static_cast<unsigned>(flags | O_CLOEXEC);
  how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_BENEATH;
  const long fd = ::syscall(SYS_openat2, drive_folder, relative.c_str(), &how, sizeof how);
  return fd < 0 ? -1 : static_cast<int>(fd);
}

}  // namespace orivane::platform::sim
