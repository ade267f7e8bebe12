#include "config/load.hpp"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/files.hpp"
#include "config/json_form.hpp"
#include "config/normalize.hpp"
#include "config/save.hpp"
#include "core/id.hpp"
#include "core/winpath.hpp"

namespace orivane::config {
namespace {

using core::winpath::join;

// Files of versions 0 and 1 lose their fence visibility and ball when migrated, so their bytes are kept.
bool is_v1(std::uint32_t version) { return version <= 1; }

bool is_status_card(const Widget& widget) { return widget.kind == status_widget_kind; }

// Keeps the first status card and drops every other widget. Without a status card, the position of
// the first "sysmon" widget (or else the first retired one) becomes a new status card, shown.
// True when widgets were dropped or replaced.
bool fold_widgets(Config& config, const core::Clock& clock) {
  const std::size_t count_read = config.widgets.size();
  std::vector<Widget> retired;
  std::copy_if(config.widgets.begin(), config.widgets.end(), std::back_inserter(retired),
               [](const Widget& w) { return !is_status_card(w); });
  std::optional<Widget> status_card;
  if (const auto first = std::find_if(config.widgets.begin(), config.widgets.end(), is_status_card);
      first != config.widgets.end()) {
    status_card = *first;
  }
  config.widgets.clear();
  if (status_card) {
    config.widgets.push_back(*std::move(status_card));
  } else if (!retired.empty()) {
    const auto sysmon =
        std::find_if(retired.begin(), retired.end(), [](const Widget& w) { return w.kind == "sysmon"; });
    const Widget& picked = sysmon != retired.end() ? *sysmon : retired.front();
    config.widgets.push_back(Widget{.id = core::new_id("status", clock),
                                    .kind = std::string(status_widget_kind),
                                    .monitor = picked.monitor,
                                    .x = picked.x,
                                    .y = picked.y});
    config.settings.show_desktop_status = true;
  }
  return !retired.empty() || config.widgets.size() != count_read;
}

// Brings the version to the current one; true when the file must be written back.
bool migrate_version(Config& config, bool changed) {
  if (is_v1(config.version)) {
    config.fences_visible = false;
    config.settings.show_ball = false;
  }
  if (config.version >= current_config_version) return changed;
  config.version = current_config_version;
  return true;
}

// A text that did not read, described so that the person can mend it: a byte-order mark at its start is told apart
// from where the rest stopped reading.
UnreadableConfig damaged_text(std::string_view bytes, core::Error reason, core::Result<std::string> kept_as) {
  constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
  UnreadableConfig out{UnreadableForm::damaged_text, std::move(reason), std::move(kept_as)};
  out.byte_order_mark = bytes.starts_with(byte_order_mark);
  if (out.byte_order_mark) bytes.remove_prefix(byte_order_mark.size());
  (void)parse_config(bytes, &out.stopped_at);
  return out;
}

// The target of a config.json that is a symbolic link to nothing; none for any other entry.
std::optional<std::string> gone_link_target(platform::Files& files, const std::string& path) {
  auto destination = platform::write_destination(files, path);
  if (!destination || *destination == path || files.exists(*destination)) return std::nullopt;
  return *std::move(destination);
}

// A copy of config.kept.json's configuration and the time it was written.
struct KeptCopy {
  Config config;
  std::chrono::system_clock::time_point written;
};

// Sets config.kept.json aside as `prefix`<Unix seconds>, out of the way of later starts and of the saves, which would
// write over it, and gives that path.
core::Result<std::string> set_kept_copy_aside(platform::Files& files, std::string_view data_dir,
                                              std::string_view prefix, const core::Clock& clock) {
  std::string aside = join(data_dir, std::string(prefix) + std::to_string(core::unix_seconds(clock)));
  if (auto moved = files.rename(join(data_dir, kept_beside_link_file_name), aside, platform::ExistingTarget::fail);
      !moved) {
    return moved.error();
  }
  return aside;
}

// config.kept.json's configuration, none when there is none; one that does not read is set aside and described in
// `damaged`, as a damaged config.json is.
std::optional<KeptCopy> read_kept_copy(platform::Files& files, std::string_view data_dir, const core::Clock& clock,
                                       std::optional<UnreadableConfig>* damaged) {
  const std::string path = join(data_dir, kept_beside_link_file_name);
  const auto bytes = files.read_file(path);
  const auto entry = files.info(path);
  if (!bytes || !entry) return std::nullopt;
  auto parsed = parse_config(*bytes);
  if (parsed) return KeptCopy{*std::move(parsed), entry->last_write};
  auto aside = set_kept_copy_aside(files, data_dir, unreadable_kept_copy_prefix, clock);
  if (damaged) *damaged = damaged_text(*bytes, parsed.error(), std::move(aside));
  return std::nullopt;
}

// The time the file config.json stands for was written: its own, or its target's when it is a link.
std::optional<std::chrono::system_clock::time_point> stored_write_time(platform::Files& files,
                                                                       const std::string& path) {
  const auto destination = platform::write_destination(files, path);
  const auto entry = destination ? files.info(*destination) : core::Result<platform::FileInfo>(destination.error());
  if (!entry) return std::nullopt;
  return entry->last_write;
}

// Beside a config.json that reads, config.kept.json holds the newer configuration unless config.json was written after
// it: a save through the link removes the copy it carries, so one left is what a session saved while the link's
// folder was gone, and only another writer (a sync from another computer, the person) makes config.json newer. The
// newer one is taken; an older copy is set aside, so that no later start with the folder gone takes it.
void take_newer_kept_copy(platform::Files& files, std::string_view data_dir, const std::string& path, Config& config,
                          const core::Clock& clock, std::optional<UnreadableConfig>* damaged) {
  auto kept = read_kept_copy(files, data_dir, clock, damaged);
  if (!kept) return;
  const auto stored = stored_write_time(files, path);
  if (stored && *stored > kept->written) {
    (void)set_kept_copy_aside(files, data_dir, older_kept_copy_prefix, clock);
    return;
  }
  config = std::move(kept->config);
  carries_kept_copy(data_dir) = true;
}

}  // namespace

Config load_config(platform::Files& files, std::string_view data_dir, const core::Clock& clock,
                   std::optional<UnreadableConfig>* unreadable, std::optional<UnreadableConfig>* damaged_kept_copy) {
  const auto lock = lock_config_file(data_dir);
  const std::string path = join(data_dir, config_file_name);
  const auto bytes = files.read_file(path);
  Config config = default_config();
  if (bytes) {
    if (auto parsed = parse_config(*bytes)) {
      config = *std::move(parsed);
      take_newer_kept_copy(files, data_dir, path, config, clock, damaged_kept_copy);
    } else {
      // Kept now, so that the person can be told where the bytes are before anything replaces them.
      auto kept = keep_unreadable_aside(files, data_dir, *bytes, clock);
      if (unreadable) *unreadable = damaged_text(*bytes, parsed.error(), std::move(kept));
    }
  } else if (auto target = gone_link_target(files, path)) {
    // The link stays, so that it works again when its target comes back. Should it come back before the first save,
    // it holds the person's settings: that save keeps it aside first.
    keep_stored_config(data_dir) = true;
    // What an earlier start saved beside the link while its folder was gone is the newest configuration there is.
    auto kept = read_kept_copy(files, data_dir, clock, damaged_kept_copy);
    if (kept) {
      config = std::move(kept->config);
      carries_kept_copy(data_dir) = true;
    }
    const bool folder_gone = link_folder_is_gone(files, path, *target);
    saves_beside_link(data_dir) = folder_gone;  // told in the notice below
    if (unreadable) {
      unreadable->emplace(UnreadableConfig{.form = UnreadableForm::missing_link_target,
                                           .reason = bytes.error(),
                                           .kept_as = path,
                                           .link_target = *target,
                                           .link_folder_gone = folder_gone,
                                           .taken_from_kept_copy = kept.has_value()});
    }
  } else if (files.exists(path)) {
    const auto entry = files.info(path);
    const auto form = entry && entry->is_directory() ? UnreadableForm::not_a_file : UnreadableForm::unreadable;
    auto kept = set_unreadable_entry_aside(files, data_dir, clock);
    if (!kept) keep_stored_config(data_dir) = true;
    if (unreadable) unreadable->emplace(UnreadableConfig{form, bytes.error(), std::move(kept)});
  }
  const std::uint32_t version_read = config.version;
  const bool had_retired_widgets =
      std::any_of(config.widgets.begin(), config.widgets.end(), [](const Widget& w) { return !is_status_card(w); });

  bool changed = fold_widgets(config, clock);
  changed = normalize_config(config) || changed;
  if (config.theme != "minimal") {
    config.theme = "minimal";
    changed = true;
  }
  if (migrate_version(config, changed)) {
    bool backups_kept = true;
    if (bytes) {
      if (is_v1(version_read)) {
        backups_kept = write_once(files, join(data_dir, v1_backup_file_name), *bytes).ok();
      }
      if (had_retired_widgets) {
        backups_kept = write_once(files, join(data_dir, widgets_backup_file_name), *bytes).ok() && backups_kept;
      }
    }
    // A failed save is retried by the first autosave after the next change.
    if (backups_kept) (void)save_config(files, config, data_dir, clock);
  }

  normalize_settings(config.settings, "");
  clamp_liquid_params(config.settings.liquid);
  return config;
}

}  // namespace orivane::config
