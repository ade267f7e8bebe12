#pragma once
// Writing the configuration: the whole `Config` as indented JSON, replacing config.json in one step
// through its temporary twin, so that the file always holds an old or a new complete text.

#include <string>
#include <string_view>

#include "config/records.hpp"
#include "core/clock.hpp"
#include "core/result.hpp"
#include "platform/files.hpp"

namespace orivane::config {

// Creates `data_dir` when missing, then replaces config.json under lock_config_file. Before the old
// file goes, it keeps what would be lost: widgets of retired kinds in config.widgets.bak.json (once),
// and a file that does not read as a configuration in config.json.bad-<Unix seconds>; when such a
// copy cannot be made nothing is written. A number that is not finite is saved as the field's
// default (or absent, for an optional one), so the file always reads back. A config.json that is a
// symbolic link stays one: its target is replaced, through a twin beside it; while the link's folder is gone, the
// text goes to config.kept.json in `data_dir` instead, which a save through the link removes once it carries that text.
core::Result<void> save_config(platform::Files& files, const Config& config, std::string_view data_dir,
                               const core::Clock& clock = core::system_clock());

// Replaces config.json with `text` exactly as a save does: for the migration of an earlier data folder, which
// carries its configuration over as text.
core::Result<void> replace_config_text(platform::Files& files, std::string_view data_dir, std::string_view text,
                                       const core::Clock& clock = core::system_clock());

// Keeps `bytes`, a config.json that does not read as a configuration (or one that could not be read at all at
// start, see keep_stored_config), as config.json.bad-<Unix seconds> in
// `data_dir` and gives that copy's path; from then on a save replaces the stored text without keeping it again.
// Fails when another text took that name in the same second.
core::Result<std::string> keep_unreadable_aside(platform::Files& files, std::string_view data_dir,
                                                std::string_view bytes,
                                                const core::Clock& clock = core::system_clock());

// Renames config.json in `data_dir`, an entry that cannot be read (a folder in its place, a file the system will
// not open), whole to config.json.bad-<Unix seconds>, and gives that path: kept as it is, out of the saves' way.
core::Result<std::string> set_unreadable_entry_aside(platform::Files& files, std::string_view data_dir,
                                                     const core::Clock& clock = core::system_clock());

}  // namespace orivane::config
