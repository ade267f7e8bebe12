/*
 * Pairs the taskbars open now with those of a recovery record, then writes each pair's saved state
 * back. Control runs from restore_taskbar_from_recovery to restore_saved_windows, which takes one
 * snapshot of the current bars, has match_saved_windows pair it with the record by index, and
 * passes each pair to the region and rectangle setters. The matching reads only its arguments,
 * while the other steps act on the system through the platform and drop its results.
 */
#include "taskbar/restore.hpp"

#include "platform/region_data.hpp"
#include "taskbar/nearest_monitor.hpp"

namespace orivane::taskbar {
namespace {

// The predicate also gets the index, so a caller can look into a vector that runs parallel to
// `saved`, as the second pass does with `used`.
template <typename Matches>
std::optional<std::size_t> first_saved(const std::vector<SavedWindow>& saved, Matches matches) {
  for (std::size_t i = 0; i < saved.size(); ++i) {
    if (matches(i, saved[i])) return i;
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::optional<std::size_t>> match_saved_windows(const std::vector<SavedWindow>& saved,
                                                            const std::vector<SavedWindow>& current,
                                                            const std::vector<platform::MonitorDesc>& monitors) {
  std::vector<std::optional<std::size_t>> matches(current.size());
  std::vector<bool> used(saved.size(), false);
  const auto take = [&](std::size_t at, std::optional<std::size_t> entry) {
    matches[at] = entry;
    if (entry) used[*entry] = true;
  };
  // The exact rules first for every window, so that the class-only rule never takes an entry another window
  // would have found by itself.
  for (std::size_t at = 0; at < current.size(); ++at) {
    const auto& window = current[at];
    // The whole list is searched by identity before any rectangle is compared, so a later entry
    // with the window's own handle wins over an earlier one that only has its rectangle.
    auto entry = first_saved(saved, [&](std::size_t, const SavedWindow& s) { return same_taskbar_window(s, window); });
    if (!entry) {
      entry = first_saved(saved, [&](std::size_t, const SavedWindow& s) {
        return s.class_name == window.class_name && s.rect == window.rect;
      });
    }
    take(at, entry);
  }
  // For example, two bars of one class were saved as entries 1 and 2 on the same monitor. If
  // another window took entry 1 in the first pass, the bar still unmatched skips it here and gets
  // entry 2.
  for (std::size_t at = 0; at < current.size(); ++at) {
    if (matches[at]) continue;
    const auto& window = current[at];
    const auto monitor = nearest_monitor(window.rect, monitors);
    // Testing `monitor` matters because two empty results compare equal: without it, windows with
    // no nearest monitor would pair by class alone.
    take(at, first_saved(saved, [&](std::size_t i, const SavedWindow& s) {
           return !used[i] && s.class_name == window.class_name && monitor &&
                  nearest_monitor(s.rect, monitors) == monitor;
         }));
  }
  return matches;
}

void apply_saved_region(platform::Windows& windows, platform::WindowHandle window,
                        const std::optional<platform::RegionWords>& region) {
  if (region && region->size() >= platform::region_header_words) {
    (void)windows.set_region_data(window, region);
  } else {
    (void)windows.set_region_data(window, std::nullopt);
  }
}

void set_window_rect_if_changed(platform::Windows& windows, platform::WindowHandle window, platform::Rect from,
                                platform::Rect to) {
  if (from != to) (void)windows.set_rect(window, to);
}

void restore_saved_windows(const platform::Platform& platform, const std::vector<SavedWindow>& saved) {
  const auto current = enumerate_taskbars(platform.windows);
  const auto monitors = platform.monitors.list();
  // Without a monitor list only the last matching rule is lost; the identity and rectangle rules
  // need no monitors.
  const auto matches = match_saved_windows(saved, current, monitors ? *monitors : std::vector<platform::MonitorDesc>{});
  for (std::size_t at = 0; at < current.size(); ++at) {
    if (!matches[at]) continue;
    const auto& entry = saved[*matches[at]];
    // The handle comes from the current window, as the saved one may belong to a bar that no
    // longer exists.
    const auto window = current[at].window();
    // Visibility comes last, so a hidden bar that is to be shown appears with its region and place
    // already requested.
    apply_saved_region(platform.windows, window, entry.region);
    set_window_rect_if_changed(platform.windows, window, current[at].rect, entry.rect);
    (void)platform.windows.show(window, entry.visible ? platform::Visibility::shown : platform::Visibility::hidden);
  }
}

void restore_taskbar_from_recovery(const platform::Platform& platform, const Recovery& recovery,
                                   std::string_view path) {
  restore_saved_windows(platform, recovery.windows);
  // The file is removed after everything else, so a restore cut short leaves the record on disk.
  if (recovery.appbar_state) (void)platform.windows.set_appbar_state(*recovery.appbar_state);
  (void)platform.files.remove_file(path);
}

}  // namespace orivane::taskbar
