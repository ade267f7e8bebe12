#pragma once
// Loading the configuration at start-up (and in the panic hook). Never fails: a missing or
// unreadable config.json gives the defaults. Older files are migrated on the way (retired widgets
// folded into the status card, the version brought to the current one, the theme and the spaces
// repaired) and written back, after one-time copies of the old bytes, when that changed anything.

#include <optional>
#include <string>
#include <string_view>

#include "config/records.hpp"
#include "core/clock.hpp"
#include "core/json/text_events.hpp"
#include "core/result.hpp"
#include "platform/files.hpp"

namespace orivane::config {

// What stood in config.json's place when it did not read.
enum class UnreadableForm {
  damaged_text,         // a file whose text is no configuration
  not_a_file,           // a folder
  unreadable,           // a file the system would not read
  missing_link_target,  // a symbolic link whose target is gone: it stays, and the saves make its target (or, while
                        // the target's folder is gone, keep the configuration beside the link)
};

// A config.json that did not read, which the person must be told of: the defaults took its place.
struct UnreadableConfig {
  UnreadableForm form = UnreadableForm::damaged_text;
  core::Error reason;  // why it did not read: the reader's error or the system's
  // The path it was kept under, or why it could not be kept; a link whose target is gone stays where it is.
  core::Result<std::string> kept_as;
  std::string link_target;  // the target of a link whose target is gone, which the saves make
  // A link whose target is gone: whether the target's folder is gone too, so that the saves keep the configuration
  // beside the link (config.kept.json) until it is back, and whether the configuration was taken from that copy.
  bool link_folder_gone = false;
  bool taken_from_kept_copy = false;
  // A text that is no configuration: whether it opens with a byte-order mark (which editors save unseen and the
  // reader refuses), and where the text after any such mark stopped reading, none when the mark is all that is wrong.
  bool byte_order_mark = false;
  std::optional<core::json::TextFailure> stopped_at;
};

// The result is complete and normalised; its settings are normalised in memory only (they reach the
// file at the next save). `clock` makes the id of a status card created from retired widgets. A file that does
// not read is kept as config.json.bad-<Unix seconds> (see keep_unreadable_aside); an entry that cannot be read at
// all (a folder in its place) is renamed to that name, so that the saves can write config.json again; a symbolic link
// whose target is gone stays, for the saves to make its target through it, and the configuration a save kept beside
// it while its folder was gone (config.kept.json) is taken; beside a config.json that reads, config.kept.json is taken
// unless config.json was written after it, and an older one is set aside as config.kept.json.older-<Unix seconds>. When
// `unreadable` is given, each is described there. A config.kept.json that does not read is set aside as
// config.kept.json.bad-<Unix seconds> and described in `damaged_kept_copy`.
Config load_config(platform::Files& files, std::string_view data_dir, const core::Clock& clock = core::system_clock(),
                   std::optional<UnreadableConfig>* unreadable = nullptr,
                   std::optional<UnreadableConfig>* damaged_kept_copy = nullptr);

}  // namespace orivane::config
