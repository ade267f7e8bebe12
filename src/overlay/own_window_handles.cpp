#include "overlay/own_window_handles.hpp"

#include "overlay/desktop_host.hpp"

namespace orivane::overlay {

bool is_own_desktop_window(std::string_view label) {
  return label.starts_with("overlay-") || label == "collection" || label == "ball";
}

void refresh_own_window_handles(const state::Desktop& desktop) {
  auto& windows = desktop.platform.windows;
  if (const auto host = find_desktop_def_view(windows)) {
    if (const auto info = windows.info(host->host)) desktop.state.window_layer.explorer_process_id = info->process_id;
  }
  // The native windows are the record of handles; a page whose window is still being built is in it already.
  std::set<platform::WindowHandle> handles;
  desktop.state.native_windows.with([&](const auto& natives) {
    for (const auto& [label, native] : natives) {
      if (is_own_desktop_window(label)) handles.insert(native);
    }
  });
  desktop.state.window_layer.own_windows.replace(std::move(handles));
}

}  // namespace orivane::overlay
