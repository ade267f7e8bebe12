#include "config/load.hpp"

#include <algorithm>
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

}  // namespace

Config load_config(platform::Files& files, std::string_view data_dir, const core::Clock& clock,
                   std::optional<UnreadableConfig>* unreadable) {
  const auto lock = lock_config_file(data_dir);
  const std::string path = join(data_dir, config_file_name);
  const auto bytes = files.read_file(path);
  Config config = default_config();
  if (bytes) {
    if (auto parsed = parse_config(*bytes)) {
      config = *std::move(parsed);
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
    auto kept = files.read_file(join(data_dir, kept_beside_link_file_name));
    auto parsed_kept = kept ? parse_config(*kept) : core::Result<Config>(kept.error());
    if (parsed_kept) {
      config = *std::move(parsed_kept);
      carries_kept_copy(data_dir) = true;
    }
    if (unreadable) {
      unreadable->emplace(UnreadableConfig{.form = UnreadableForm::missing_link_target,
                                           .reason = bytes.error(),
                                           .kept_as = path,
                                           .link_target = *target,
                                           .link_folder_gone = link_folder_is_gone(files, path, *target),
                                           .taken_from_kept_copy = parsed_kept.ok()});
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
