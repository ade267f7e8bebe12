/*
 * Brings the spaces back at start, in an order that matters. The journal is taken over first, so
 * that the Desktop path read next is no longer a left-over redirection where that could be undone;
 * the real Desktop is learnt from it, and apply_space needs that value before it may move
 * anything. These steps hold the switch lock; the refresh and broadcast follow without it.
 */
#include "space_switch/startup_recovery.hpp"

#include <algorithm>
#include <mutex>

#include "config/normalize.hpp"
#include "core/env.hpp"
#include "core/log.hpp"
#include "space_switch/journal_lease.hpp"
#include "space_switch/switching.hpp"
#include "spaces/desktop_access.hpp"
#include "spaces/folder_path.hpp"
#include "spaces/journal.hpp"
#include "spaces/space_model.hpp"
#include "state/desktop_icons.hpp"
#include "state/desktop_refresh.hpp"

namespace orivane::space_switch {

// A reported folder that is neither a space's nor the stored one wins; otherwise a stored value
// stays. Only with nothing stored is the profile tried, and "" then means the real Desktop is
// still unknown.
std::optional<std::string> learn_system_desktop(const config::Config& config, const std::string& current,
                                                const std::optional<std::string>& profile) {
  if (!current.empty()) {
    // A Desktop still pointing at a space is a redirection never undone, not the user's own choice.
    const bool at_a_space = std::any_of(config.spaces.begin(), config.spaces.end(), [&](const config::Space& space) {
      return !space.path.empty() && spaces::same_folder(current, space.path);
    });
    if (!at_a_space && !spaces::same_folder(current, config.system_desktop)) return current;
  }
  if (!config.system_desktop.empty()) return std::nullopt;
  // A profile of "C:\Users\me" gives "C:\Users\me\Desktop".
  std::string fallback = profile ? *profile + "\\Desktop" : std::string();
  if (!spaces::is_restorable_desktop(fallback)) fallback.clear();
  return fallback;
}

void spaces_startup_recovery(const state::Desktop& desktop) {
  desktop.platform.com.init_single_threaded();
  {
    std::lock_guard hold(space_switch_lock());
    take_over_journal(desktop);
    const std::string current = spaces::current_desktop_folder(desktop.platform);
    desktop.state.main.with([&](state::MainState& main) {
      (void)config::normalize_config(main.config);
      if (auto learnt = learn_system_desktop(main.config, current, core::system_env_var("USERPROFILE"))) {
        // Compared before the move below, which takes the text out of the learnt value.
        const bool changed = *learnt != main.config.system_desktop;
        main.config.system_desktop = std::move(*learnt);
        if (changed) desktop.state.dirty = true;
      }
    });
    // A quit that came first has put the Desktop back; the remembered space stays remembered.
    if (auto entered = apply_space(desktop); !entered && !desktop.state.shutting_down) {
      core::write_log("spaces: 进入上次的桌面失败，回到系统桌面：" + entered.error().message);
      // The system space becomes the remembered one, hence the dirty flag below.
      desktop.state.main.with(
          [](state::MainState& main) { (void)spaces::select_space(main.config, config::system_space_id); });
      (void)apply_space(desktop);
      desktop.state.dirty = true;
    }
  }
  state::refresh_desktop_watcher(desktop);
  state::refresh_desktop(desktop);
  state::hide_desktop_icons_if_set(desktop);
  desktop.broadcast_state();
}

}  // namespace orivane::space_switch
