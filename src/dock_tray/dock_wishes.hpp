#pragma once
// Which windows want the taskbar parked for the dock's notification area. Several overlays may each show a
// dock; the guard is asked to park while any of them wants it, so that a closing page's late "off" cannot
// undo another page's "on". A window that is gone no longer counts.

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace orivane::dock_tray {

class DockWishes {
 public:
  // Records the window's wish, forgets the wishes of windows `alive` denies, and tells whether any remains.
  bool set(std::string_view label, bool on, const std::function<bool(std::string_view)>& alive);

 private:
  std::mutex m_lock;
  std::map<std::string, bool, std::less<>> m_wishes;
};

}  // namespace orivane::dock_tray
