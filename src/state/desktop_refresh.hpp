#pragma once
// The desktop refresh as the application runs it: the one path by which a change of the desktop folders
// reaches the program (folder watcher, organise commands, rename, space switches, start-up). It scans under the
// scan cache's lock, which orders the refreshes, and applies the scan to the live state under the main lock, which
// is never held while the disk or the shell is asked; then it queues icon jobs for items without an icon, marks the
// configuration dirty when the fences changed and broadcasts the state.

#include <string>
#include <string_view>

#include "scanner/organize.hpp"
#include "state/desktop.hpp"

namespace orivane::state {

// Takes the main lock itself (never call it with a lock of AppState held). The caller's thread must have
// joined a COM apartment: the scan reads shortcuts. Always broadcasts: its callers changed other shown state
// too (the active space, a fence's items).
void refresh_desktop(const Desktop& desktop);

// The folder watcher's and the organise commands' refresh: joins a COM apartment on the calling thread, then
// refreshes, and broadcasts only when the items, the fences or the ready flag changed. Tells whether the fences
// changed: whether anything was filed.
scanner::FencesChange refresh_desktop_now(const Desktop& desktop);

// The change after which some fence found no free spot on the desktop even rolled up.
enum class FullAfter { new_fence, new_items, full_organise, monitor_change };

// What the person is told then: what happened on that path and what frees room there (a full organise does not
// advise another).
std::string desktop_full_text(FullAfter after);

// Tells the person, as a warning, that the desktop is full after `after`; `what` names the fences in the log.
void tell_desktop_full(const Desktop& desktop, FullAfter after, std::string_view what);

// The folders the watcher follows, read under the main lock.
std::vector<std::string> desktop_watch_folders(const Desktop& desktop);

// Points the folder watcher at the active space's folders (nothing before the watcher runs).
void refresh_desktop_watcher(const Desktop& desktop);

}  // namespace orivane::state
