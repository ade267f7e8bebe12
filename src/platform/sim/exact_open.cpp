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
  out.reserve(windows_path.size());
  out = ".";
  return each_plain_component(windows_path, [&out](std::string_view part) { (out += '/') += part; });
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
