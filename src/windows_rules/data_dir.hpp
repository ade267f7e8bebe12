#pragma once
// Where the program keeps its data (config.json, recovery records, the log, icon caches), whether this start is a
// test start, and the one-time migration of the earlier identifier's folder into the data directory.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "platform/files.hpp"
#include "platform/known_folders.hpp"

namespace orivane::windows_rules {

constexpr std::string_view app_identifier = "com.orivane.app";
constexpr std::string_view earlier_app_identifier = "com.tellumo.app";

struct DataDirectory {
  std::string path;
  bool test_mode = false;  // the path came from the environment (ORIVANE_DATA_DIR)
};

// ORIVANE_DATA_DIR when set and not empty (test mode), else the local application-data folder joined with the
// identifier; fails with "data dir" when that folder is unknown.
core::Result<DataDirectory> resolve_data_dir(platform::Files& files, platform::KnownFolders& folders);

// Always outside test mode; in test mode only when ORIVANE_TEST_MIGRATE is exactly "1".
bool should_migrate(const DataDirectory& data_dir);

// Written in the data directory once a migration has finished (after its last file is durable); from then on the
// earlier folder, which a copy leaves in place, is never taken again, whatever becomes of config.json.
constexpr std::string_view migration_marker_name = "migrated-from-com.tellumo.app";

// Put into the earlier folder right before it is moved into place, so that the data folder tells that it was moved
// in: only then are the earlier folder's paths in its config.json rewritten by the start that holds it.
constexpr std::string_view move_sign_name = "moved-from-com.tellumo.app";

enum class Migration { moved, copied };
// The word start-up logs: "搬来" for a move, "复制了" for a copy.
std::string_view migration_word(Migration migration);

// How the migration reaches config.json: whether a text reads as a configuration, and the configuration's
// writer of the data directory's config.json (its lock and flushed temporary twin), which keeps a file that does
// not read before it replaces it.
struct ConfigFileAccess {
  std::function<bool(std::string_view text)> reads;
  std::function<core::Result<void>(std::string_view text)> write;
};

// The first step of the migration, taken before anything is made in the data directory and before its lock: when
// the data directory does not exist and the earlier identifier's sibling folder holds a config.json, puts the move's
// sign into that folder and renames it into place whole (the web view's data included), and nothing more. The rename
// is atomic and never replaces: of two first starts at once, one moves and the other finds the data directory. False
// when nothing moved; a sign or a rename that fails leaves the earlier folder for the copy. The moved config.json
// still names the earlier folder until finish_earlier_data_move runs under the lock.
bool move_earlier_data_dir(platform::Files& files, std::string_view data_dir);

// Once the data directory is held, before config.json is loaded: while the data directory carries the move's sign
// and the migration is not recorded (a move that another start made, or one cut short right after its rename),
// rewrites the paths inside the earlier folder (its JSON-escaped name followed by a separator or the string's end)
// in config.json through `config.write`, then records the end and removes the sign. Repeatable: a start cut short
// anywhere leaves the next one the same work. True when paths were rewritten.
bool finish_earlier_data_move(platform::Files& files, std::string_view data_dir, const ConfigFileAccess& config);

// The other step, once the data directory is held: copies the earlier identifier's sibling folder into the data
// directory when it holds a config.json and the migration has not finished, rewrites the earlier folder's path
// inside the copied config.json, and records the end. config.json is written last, through `config.write`, so that
// a copy cut short leaves none. Without the record, a config.json that reads shows a migration finished (by an
// earlier version, or cut short after its last write), and so does one that does not read unless it is a torn copy
// of the earlier one, as an earlier version's copy in place left it. Every failure is silent. True when copied.
bool copy_earlier_data_dir(platform::Files& files, std::string_view data_dir, const ConfigFileAccess& config);

// Copies the tree, leaving out folders named "EBWebView" and the top folder's file named `left_out` (when one is
// named), and never overwriting; each file goes through a flushed temporary twin, so that a copy cut short leaves
// no torn file for the next one to keep. Fails only when the target cannot be created or the source cannot be
// listed.
core::Result<void> copy_data_dir(platform::Files& files, std::string_view source, std::string_view target,
                                 std::string_view left_out = {});

}  // namespace orivane::windows_rules
