#pragma once
// The spaces recovery journal: the real Desktop folder and wallpaper to put back when a space changed them.
// It lives in memory while the program runs and in `desktop-recovery.json` in the data directory, written
// before each change, so that the shutdown, the panic hook, the desktop guard or the next start can undo it.

#include <optional>
#include <string>
#include <string_view>

#include "core/json/json.hpp"
#include "core/result.hpp"
#include "platform/platform.hpp"

namespace orivane::spaces {

inline constexpr std::string_view journal_file_name = "desktop-recovery.json";
inline constexpr std::string_view journal_temp_name = "desktop-recovery.tmp";
// Held by the running program for its whole run, and by a desktop guard while it puts things back: a guard
// whose program has ended finds it taken when a newer run already owns the journal, and leaves it alone.
inline constexpr std::string_view journal_lease_name = "Local\\Orivane.DesktopJournal";

struct Journal {
  std::optional<std::string> desktop;    // the Desktop folder to point back at
  std::optional<std::string> wallpaper;  // the wallpaper to put back; "" is no picture
  bool empty() const { return !desktop && !wallpaper; }
  bool operator==(const Journal&) const = default;
};

const core::json::Record<Journal>& json_record(std::type_identity<Journal>);

// The file's bytes: {"desktop":…,"wallpaper":…} with no blanks and no line feed.
std::string journal_bytes(const Journal& journal);
// The strict reader: one object (unknown keys skipped, a repeated key refused) or a two-element array.
std::optional<Journal> parse_journal(std::string_view bytes);

// An empty journal deletes the file (a missing file is no error); any other is written through
// `desktop-recovery.tmp`, flushed and renamed over the file.
core::Result<void> write_recovery_journal(platform::Files& files, std::string_view data_dir, const Journal& journal);
// None when the file is missing, unreadable or malformed.
std::optional<Journal> read_recovery_journal(platform::Files& files, std::string_view data_dir);

// What applying a journal left undone: the Desktop entry when Windows refused it, so that it can be kept
// for a later try. The wallpaper is always put back.
Journal apply_recovery_journal(platform::Platform& platform, const Journal& journal);

// Reads, applies and removes the journal on disk; a Desktop that could not be put back stays recorded.
// The calling thread joins a COM apartment first. Does nothing without a readable journal.
void restore_desktop_from_journal(platform::Platform& platform, std::string_view data_dir);

// After a restore: removes the file, or keeps only the part still to be done.
void settle_journal_file(platform::Files& files, std::string_view data_dir, const Journal& left);

}  // namespace orivane::spaces
