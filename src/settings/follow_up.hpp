#pragma once
// What the native side does after the settings changed: the logon entry, the desktop icons and the floating
// ball follow the stored settings. One worker does it, however many changes arrive (a dragged slider sends
// one per step): each run reads the stored settings afresh, so a burst ends in the last state.

#include <memory>
#include <mutex>
#include <optional>

#include "core/coalescer.hpp"
#include "state/desktop.hpp"

namespace orivane::settings {

class SettingsFollowUp {
 public:
  // The values the native side follows only when they change.
  struct Followed {
    bool show_ball = false;
    bool hide_desktop_icons = false;
    bool operator==(const Followed&) const = default;
  };

  static std::shared_ptr<SettingsFollowUp> make(const state::Desktop& desktop);

  // `before` is what was stored before this change; the first request's is taken as what the native side
  // already follows.
  void request(Followed before);
  void wait_idle() { m_worker->wait_idle(); }

 private:
  explicit SettingsFollowUp(const state::Desktop& desktop) : m_desktop(desktop) {}
  void run();

  state::Desktop m_desktop;
  std::mutex m_mutex;
  std::optional<Followed> m_applied;
  std::shared_ptr<core::Coalescer> m_worker;
};

}  // namespace orivane::settings
