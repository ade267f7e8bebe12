#pragma once
// The spaces' start-up: puts back what an earlier run left recorded, learns where the real Desktop folder
// is, and enters the space that was active last time (the system space when that fails).

#include "state/desktop.hpp"

namespace orivane::space_switch {

// Runs once per start on a thread of its own; a switch the user asks for meanwhile waits for it.
void spaces_startup_recovery(const state::Desktop& desktop);

// The real Desktop learnt from what Windows reports now (`current`, "" when unreadable) against the stored
// value and the spaces' folders; none when the stored value stays. A fallback is only ever an absolute path.
std::optional<std::string> learn_system_desktop(const config::Config& config, const std::string& current,
                                                const std::optional<std::string>& user_profile);

}  // namespace orivane::space_switch
