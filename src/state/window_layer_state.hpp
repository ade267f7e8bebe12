#pragma once
// What the program's own window layer keeps for the life of the process: the set of its own desktop windows'
// native handles and the id of the Explorer that hosts the desktop (read by the keyboard hook), the overlays
// raised above every window, the wake generation of each pop-up, and the locks that keep the ball, the
// desktop-icon toggles and a pop-up's build and idle release one at a time.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.hpp"

namespace orivane::state {

// The native handles of the overlay, collection and ball windows, replaced whole by each refresh; readers take
// the read lock for one membership test.
class OwnWindowHandles {
 public:
  void replace(std::set<platform::WindowHandle> handles) {
    std::unique_lock guard(m_lock);
    m_handles = std::move(handles);
    m_built = true;
  }
  bool contains(platform::WindowHandle window) const {
    std::shared_lock guard(m_lock);
    return m_handles.contains(window);
  }
  // For the keyboard hook, which never waits: none while a refresh holds the lock or before the first one.
  std::optional<bool> try_contains(platform::WindowHandle window) const {
    std::shared_lock guard(m_lock, std::try_to_lock);
    if (!guard.owns_lock() || !m_built) return std::nullopt;
    return m_handles.contains(window);
  }
  std::set<platform::WindowHandle> copy() const {
    std::shared_lock guard(m_lock);
    return m_handles;
  }

 private:
  mutable std::shared_mutex m_lock;
  std::set<platform::WindowHandle> m_handles;
  bool m_built = false;
};

struct WindowLayerState {
  OwnWindowHandles own_windows;
  std::atomic<std::uint32_t> explorer_process_id{0};  // 0 until a refresh found the desktop host

  std::mutex lifted_lock;
  std::vector<platform::WindowHandle> lifted_windows;  // raised overlays, each once

  std::mutex generations_lock;
  std::vector<std::pair<std::string, std::uint64_t>> window_generations;  // per label; absent is 0
  // Per label, the timer entry of the idle release still waiting: at most one, withdrawn by the next show.
  std::vector<std::pair<std::string, std::uint64_t>> pending_releases;

  std::mutex ball_lock;            // one show_ball_window at a time: quick toggles never make two balls
  std::mutex desktop_icons_lock;   // one icon toggle at a time, each deciding on the state it reads
  std::mutex popup_lifetime_lock;  // a pop-up's build and its idle release never overlap
};

}  // namespace orivane::state
