#pragma once
// The desktop's own icons: hidden while the program runs when the user asks for it, and shown again only
// when the program hid them itself (`iconsHiddenByUs`). Hiding and showing use Explorer's own toggle of the
// desktop view, so Explorer's menu agrees. Test starts never touch them.

#include "platform/windows.hpp"
#include "state/desktop.hpp"

namespace orivane::state {

enum class DesktopIcons { visible, hidden, absent };

// Absent when there is no Explorer desktop view or no icon list in it.
DesktopIcons desktop_icons_state(platform::Windows& windows);

// True when the icons already had that visibility or the toggle was sent; false when they are absent.
bool set_desktop_icons_visible(platform::Windows& windows, platform::Visibility wanted);

// Shows the icons when the program hid them, clearing the flag (and setting dirty) whatever the toggle gave.
// The toggle is sent without the main lock: only these two functions write the flag, one at a time under the
// icon lock, so a hung Explorer never stalls the other users of the main lock. Nothing in test mode.
void restore_desktop_icons(const Desktop& desktop);

// Hides visible icons when the setting asks for it (and records that the program hid them); restores them
// when it does not. Runs one at a time with the restore, each reading the setting and the icons afresh, so
// concurrent changes of the setting end in the last one. Nothing in test mode.
void hide_desktop_icons_if_set(const Desktop& desktop);

}  // namespace orivane::state
