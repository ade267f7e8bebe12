#pragma once
// Switching spaces in the running application: the switch in the configuration, then in Windows (the Desktop
// folder and wallpaper, recorded in the recovery journal first and watched over by the desktop guard), undone
// when Windows cannot follow, then the desktop refresh and the "space-switched" event. Switches run one at a
// time under `space_switch_lock`.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/json/record.hpp"
#include "core/result.hpp"
#include "state/desktop.hpp"

namespace orivane::space_switch {

inline constexpr std::string_view onedrive_note =
    "桌面由 OneDrive 备份管理，Windows 桌面位置没有改，只切换了 Orivane 里显示的内容";

// The "space-switched" payload: the space now shown, the Desktop folder Windows uses, and the note for the user.
struct SpaceSwitched {
  std::string id;
  std::string name;
  std::string color;
  std::string desktop;
  std::optional<std::string> note;
};

const core::json::Record<SpaceSwitched>& json_record(std::type_identity<SpaceSwitched>);

// Why Windows was left as it is: the program is quitting and has put the real Desktop back.
inline constexpr std::string_view quitting_text = "Orivane 正在退出，桌面没有切换";

// Taken before the main lock; held for a whole switch.
std::mutex& space_switch_lock();

// Makes Windows follow the active space; gives back the note for the user, if any. Takes the main lock only
// for a copy; holds the journal's lock throughout; refuses once the program is quitting. The calling thread has
// joined a COM apartment.
core::Result<std::optional<std::string>> apply_space(const state::Desktop& desktop);

// The user-visible switch (pages, cycling, hot keys, adding and removing spaces).
core::Result<void> activate_space(const state::Desktop& desktop, std::string_view id);
// The same with `space_switch_lock` already held by the caller.
core::Result<void> activate_space_locked(const state::Desktop& desktop, std::string_view id);

// One step in the sign of `step` (0 stays), wrapping around.
core::Result<void> cycle_space(const state::Desktop& desktop, std::int32_t step);

// The hot keys' entry point: switches to the n-th space (1 to 9); nothing when there is none; a failure goes
// to every window as "space-error".
void switch_space_by_index(const state::Desktop& desktop, std::int64_t n);

// At shutdown: takes the journal out and puts back what it records; the file goes, unless the Desktop could
// not be put back, which stays recorded for the next start.
void restore_desktop_at_shutdown(const state::Desktop& desktop);

}  // namespace orivane::space_switch
