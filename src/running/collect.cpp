#include "running/collect.hpp"

#include <exception>
#include <unordered_map>
#include <unordered_set>

#include "core/json/json.hpp"
#include "core/text.hpp"
#include "running/app_window.hpp"

namespace orivane::running {
namespace {

struct Pass {
  std::optional<platform::WindowHandle> shell;
  std::uint32_t own_pid = 0;
  std::optional<platform::WindowHandle> foreground;
  std::optional<platform::WindowHandle> foreground_owner;  // the root owner of the foreground window
};

// What a window's process gives its record. The windows of one process share it, so a listing looks it up once
// per process: its path, its lower-cased id and its cached name and icon.
struct ProcessApp {
  std::optional<std::string> path;
  std::string app_id;
  AppInfo info;
};
using ProcessApps = std::unordered_map<std::uint32_t, ProcessApp>;

const ProcessApp& process_app(platform::Platform& platform, AppInfoCache& cache, std::string_view icons_dir,
                              ProcessApps& known, std::uint32_t pid) {
  if (const auto found = known.find(pid); found != known.end()) return found->second;
  ProcessApp app;
  const auto path = platform.processes.process_image_path(pid);
  if (path && !path->empty()) {
    app.path = *path;
    app.app_id = core::to_lower(*path);
    app.info = cache.lookup(platform, icons_dir, *path, app.app_id);
  } else {
    app.app_id = "pid:" + std::to_string(pid);
  }
  return known.emplace(pid, std::move(app)).first->second;
}

std::optional<RunningWindow> describe(platform::Platform& platform, AppInfoCache& cache, std::string_view icons_dir,
                                      const Pass& pass, ProcessApps& known, platform::WindowHandle handle) {
  auto& windows = platform.windows;
  const auto info = windows.info(handle);
  if (!info || !is_app_window(*info, windows.is_cloaked(handle), pass.shell, pass.own_pid)) return std::nullopt;
  const std::uint32_t pid = info->process_id;
  std::uint32_t path_pid = pid;
  if (info->class_name == store_frame_class) {
    const auto core = core_window_process(windows, handle, pid);
    if (!core) return std::nullopt;
    path_pid = *core;
  }
  RunningWindow out;
  out.hwnd = handle_text(handle);
  out.pid = pid;
  out.title = window_title(info->title);
  const ProcessApp& app = process_app(platform, cache, icons_dir, known, path_pid);
  out.app_id = app.app_id;
  if (app.path) {
    out.icon = app.info.icon;
    out.exe = *app.path;
  }
  // A store app's frame is named by its title: the frame host's own name would say nothing.
  out.app_name = path_pid != pid || app.info.name.empty() ? out.title : app.info.name;
  out.minimized = (info->style & platform::window_style::minimize) != 0;
  out.foreground = pass.foreground && (handle == *pass.foreground || handle == pass.foreground_owner);
  return out;
}

}  // namespace

std::vector<RunningWindow> collect_running_windows(platform::Platform& platform, AppInfoCache& cache,
                                                   std::string_view icons_dir) {
  // The shell's icon extraction needs an apartment on this thread; the pool thread keeps it for later listings.
  platform.com.init_single_threaded();
  auto& windows = platform.windows;
  // Three questions about each of hundreds of windows: asked of one state of the system.
  const auto held = windows.hold_one_state();
  Pass pass{windows.shell_window(), platform.processes.own_process_id(), windows.foreground(), std::nullopt};
  if (pass.foreground) pass.foreground_owner = windows.root_owner(*pass.foreground);
  std::vector<RunningWindow> out;
  std::unordered_set<std::uint64_t> seen;
  ProcessApps known;
  for (const auto handle : windows.top_level_windows()) {
    if (!seen.insert(handle.value).second) continue;
    if (auto window = describe(platform, cache, icons_dir, pass, known, handle)) out.push_back(std::move(*window));
  }
  return out;
}

core::Result<boost::json::value> running_windows_value(platform::Platform& platform, std::string_view icons_dir) {
  try {
    return core::json::write_value(collect_running_windows(platform, app_info_cache(), icons_dir));
  } catch (const std::exception& failure) {
    return core::user_error(failure.what());
  }
}

}  // namespace orivane::running
