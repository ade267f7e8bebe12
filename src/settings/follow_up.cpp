/*
 * Brings the native side in line with the stored settings by comparing them with the values last
 * applied. A request records that baseline and wakes the worker, whose run reads the settings
 * under the main lock, swaps the baseline under m_mutex and makes its outside calls with neither
 * lock held.
 */
#include "settings/follow_up.hpp"

#include "overlay/ball.hpp"
#include "state/desktop_icons.hpp"

namespace orivane::settings {
namespace {

// The logon entry follows the setting; an entry that cannot be read is only ever turned on.
void follow_launch_at_startup(webshell::Autostart& autostart, bool wanted) {
  const auto enabled = autostart.query();
  if (enabled == wanted || (!enabled && !wanted)) return;
  if (wanted) {
    autostart.enable();
  } else {
    autostart.disable();
  }
}

}  // namespace

std::shared_ptr<SettingsFollowUp> SettingsFollowUp::make(const state::Desktop& desktop) {
  std::shared_ptr<SettingsFollowUp> follow_up(new SettingsFollowUp(desktop));
  auto& app = desktop.app;
  // The callback holds a weak pointer because this object owns the worker; a strong one would keep
  // both alive in a cycle.
  follow_up->m_worker = core::Coalescer::make(
      [&app](std::function<void()> work) { app.spawn_blocking("settings follow-up", std::move(work)); },
      [weak = std::weak_ptr(follow_up)] {
        if (const auto self = weak.lock()) self->run();
      });
  return follow_up;
}

void SettingsFollowUp::request(Followed before) {
  {
    std::lock_guard lock(m_mutex);
    // Later requests must not replace the baseline, as their `before` may never have been applied.
    // If the ball goes on, off, on before the first run, the baseline stays on and nothing is
    // called.
    if (!m_applied) m_applied = before;
  }
  m_worker->request();
}

void SettingsFollowUp::run() {
  Followed now;
  bool launch_at_startup = false;
  m_desktop.state.main.with([&](const state::MainState& main) {
    const auto& stored = main.config.settings;
    now = {.show_ball = stored.show_ball, .hide_desktop_icons = stored.hide_desktop_icons};
    launch_at_startup = stored.launch_at_startup;
  });
  if (!m_desktop.state.test_mode) follow_launch_at_startup(m_desktop.app.autostart(), launch_at_startup);
  Followed was;
  {
    std::lock_guard lock(m_mutex);
    was = m_applied.value_or(now);
    m_applied = now;
  }
  if (now.hide_desktop_icons != was.hide_desktop_icons) state::hide_desktop_icons_if_set(m_desktop);
  if (now.show_ball != was.show_ball) overlay::show_ball_window(m_desktop);
}

}  // namespace orivane::settings
