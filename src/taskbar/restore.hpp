#pragma once
// Putting taskbar windows back as a recovery record saved them. Every window call is best effort: a failure
// leaves that window and the next one is handled.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"
#include "taskbar/recovery_record.hpp"

namespace orivane::taskbar {

// The saved entry for each current window, by index into `saved`: the same window; else the first entry of
// its class with exactly its rectangle; else the first entry of its class not used by another window whose
// rectangle lies on the window's own monitor (a taskbar made anew by a restarted Explorer). None leaves
// the window alone.
std::vector<std::optional<std::size_t>> match_saved_windows(const std::vector<SavedWindow>& saved,
                                                            const std::vector<SavedWindow>& current,
                                                            const std::vector<platform::MonitorDesc>& monitors);

// A block of a header and at least one more word is set as the region; a shorter or absent one removes the
// window's region. A damaged block is refused by the platform and the window keeps what it has.
void apply_saved_region(platform::Windows& windows, platform::WindowHandle window,
                        const std::optional<platform::RegionWords>& region);

// Moves and sizes the window only when a coordinate differs.
void set_window_rect_if_changed(platform::Windows& windows, platform::WindowHandle window, platform::Rect from,
                                platform::Rect to);

// Region, rectangle and visibility of every current taskbar that has a saved entry.
void restore_saved_windows(const platform::Platform& platform, const std::vector<SavedWindow>& saved);

// The full restore when a guard ends: the windows, the app-bar state when saved, then the file deleted.
void restore_taskbar_from_recovery(const platform::Platform& platform, const Recovery& recovery, std::string_view path);

}  // namespace orivane::taskbar
