/*
 * Picks another window and brings it forward from one snapshot of the top-level handles.
 * quick_switch lets next_switchable_window eat that list from the front until it is empty, noting
 * the process id beside each handle that qualifies. quick_switch_index then turns the direction
 * and the counted steps into a position in the candidates, and the handle found there goes to the
 * activation code as text.
 */
#include "switcher/quick_switch.hpp"

#include <vector>

#include "running/activation.hpp"
#include "running/app_window.hpp"
#include "running/running_window.hpp"

namespace orivane::switcher {

std::optional<std::size_t> quick_switch_index(std::size_t count, bool reverse, std::int32_t moves) {
  if (count < 2) return std::nullopt;
  // Wide enough that no count and no number of moves can overflow; the remainder is made non-negative.
  const auto n = static_cast<std::int64_t>(count);
  const std::int64_t start = reverse ? n - 1 : 1;
  // With 4 windows, forward and no moves give 1, and reverse with 2 moves gives (3 + 2) % 4 = 1.
  // Forward with -3 moves starts from -2, which % leaves negative; adding 4 makes it 2.
  const std::int64_t index = ((start + moves) % n + n) % n;
  return static_cast<std::size_t>(index);
}

std::optional<platform::WindowHandle> next_switchable_window(platform::Windows& windows,
                                                             std::span<const platform::WindowHandle>& remaining,
                                                             std::optional<platform::WindowHandle> shell_window,
                                                             std::uint32_t own_pid) {
  while (!remaining.empty()) {
    const auto handle = remaining.front();
    // Dropped before any test, so the next call resumes behind this handle whether it was returned
    // or skipped.
    remaining = remaining.subspan(1);
    const auto info = windows.info(handle);
    if (!info || !running::is_app_window(*info, windows.is_cloaked(handle), shell_window, own_pid)) continue;
    if (info->class_name == running::store_frame_class &&
        !running::core_window_process(windows, handle, info->process_id)) {
      continue;
    }
    return handle;
  }
  return std::nullopt;
}

core::Result<void> quick_switch(platform::Windows& windows, std::uint32_t own_pid, bool reverse, std::int32_t moves) {
  const auto all = windows.top_level_windows();
  const auto shell = windows.shell_window();
  std::span<const platform::WindowHandle> remaining(all);
  std::vector<std::pair<platform::WindowHandle, std::uint32_t>> candidates;
  while (const auto handle = next_switchable_window(windows, remaining, shell, own_pid)) {
    const auto info = windows.info(*handle);
    // The window may have gone since the walk; it then keeps its place in the list with process id
    // 0.
    candidates.emplace_back(*handle, info ? info->process_id : 0);
  }
  const auto index = quick_switch_index(candidates.size(), reverse, moves);
  // Steps can also come round to 0: with 3 windows, forward and 2 moves give (1 + 2) % 3 = 0.
  if (!index || *index == 0) return core::ok();
  const auto& [handle, pid] = candidates[*index];
  const auto activated = running::activate_window(windows, running::handle_text(handle), pid);
  if (!activated) return activated.error();
  return core::ok();
}

}  // namespace orivane::switcher
