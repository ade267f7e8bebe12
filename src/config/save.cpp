#include "config/save.hpp"

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "config/files.hpp"
#include "config/json_form.hpp"
#include "core/winpath.hpp"

namespace orivane::config {
namespace {

using core::winpath::join;

void finite_or(double& value, double fallback) {
  if (!std::isfinite(value)) value = fallback;
}

void finite_or_absent(std::optional<double>& value) {
  if (value && !std::isfinite(*value)) value.reset();
}

void make_finite(FenceStyle& style) {
  finite_or_absent(style.opacity);
  finite_or_absent(style.radius);
  finite_or_absent(style.image_opacity);
  finite_or_absent(style.image_blur);
}

void make_finite(std::vector<Fence>& fences) {
  const Fence defaults = default_fence();
  for (Fence& fence : fences) {
    finite_or(fence.x, defaults.x);
    finite_or(fence.y, defaults.y);
    finite_or(fence.w, defaults.w);
    finite_or(fence.h, defaults.h);
    make_finite(fence.style);
    // A home that is no place is as good as none: the fence's place is taken for it.
    if (auto& layout = fence.program_layout;
        layout && layout->home && !(std::isfinite(layout->home->x) && std::isfinite(layout->home->y))) {
      layout->home.reset();
    }
  }
}

// The writer would put null where the reader wants a number, and the next load would then reject
// the whole file.
void make_finite(Config& config) {
  const Settings settings_defaults;
  finite_or(config.settings.anim_speed, settings_defaults.anim_speed);
  for (const auto member : liquid_param_members) {
    finite_or(config.settings.liquid.*member, settings_defaults.liquid.*member);
  }
  make_finite(config.fences);
  for (Space& space : config.spaces) make_finite(space.fences);
  for (Widget& widget : config.widgets) {
    finite_or(widget.x, 0);
    finite_or(widget.y, 0);
    make_finite(widget.style);
  }
}

bool has_retired_widget(const Config& config) {
  for (const Widget& widget : config.widgets) {
    if (widget.kind != status_widget_kind) return true;
  }
  return false;
}

// Whether the stored text is the one this process wrote last, and then whether it held retired widgets.
std::optional<bool> retired_widgets_if_written_here(std::string_view data_dir, std::string_view stored) {
  const auto& written = last_written_config(data_dir);
  if (!written || written->size != stored.size()) return std::nullopt;
  if (written->hash != std::hash<std::string_view>{}(stored)) return std::nullopt;
  return written->retired_widgets;
}

std::string unreadable_copy_path(std::string_view data_dir, const core::Clock& clock) {
  return join(data_dir, std::string(unreadable_copy_prefix) + std::to_string(core::unix_seconds(clock)));
}

// Keeps what the coming save would lose of the stored file, which lies at `destination` (a link's target).
core::Result<void> keep_what_the_save_replaces(platform::Files& files, std::string_view data_dir,
                                               std::string_view destination, const core::Clock& clock) {
  const std::string stored_path = join(data_dir, config_file_name);
  auto stored = files.read_file(stored_path);
  if (!stored) {
    if (!files.exists(destination)) return core::ok();
    auto copied = files.copy_file(stored_path, unreadable_copy_path(data_dir, clock), platform::ExistingTarget::fail);
    if (copied) keep_stored_config(data_dir) = false;
    return copied;
  }
  if (keep_stored_config(data_dir)) {
    auto kept = keep_unreadable_aside(files, data_dir, *stored, clock);
    if (!kept) return kept.error();
    keep_stored_config(data_dir) = false;
    return core::ok();
  }
  // The text this process wrote is known to read back: parsing it again would cost more than the save.
  auto retired = retired_widgets_if_written_here(data_dir, *stored);
  if (!retired) {
    auto parsed = parse_config(*stored);
    if (!parsed) {
      auto kept = keep_unreadable_aside(files, data_dir, *stored, clock);
      if (!kept) return kept.error();
      return core::ok();
    }
    retired = has_retired_widget(*parsed);
  }
  if (*retired) return write_once(files, join(data_dir, widgets_backup_file_name), *stored);
  return core::ok();
}

WrittenConfig fingerprint(std::string_view text, bool retired_widgets) {
  return {text.size(), std::hash<std::string_view>{}(text), retired_widgets};
}

// Replaces config.json with `text`, keeping first what it would lose. `retired_widgets` tells whether the text
// holds widgets of retired kinds, when known; a text whose contents are not known is parsed again by the next save.
core::Result<void> write_config_text(platform::Files& files, std::string_view data_dir, std::string_view text,
                                     std::optional<bool> retired_widgets, const core::Clock& clock) {
  const auto lock = lock_config_file(data_dir);
  (void)files.create_folder(data_dir);  // a real failure shows in the write below
  const std::string stored = join(data_dir, config_file_name);
  const auto destination = platform::write_destination(files, stored);
  if (!destination) return destination.error();
  const std::string kept_copy = join(data_dir, kept_beside_link_file_name);
  if (link_folder_is_gone(files, stored, *destination)) {
    // The link stays as the person made it; the configuration waits beside it until its folder is back.
    auto kept = files.write_file_atomic(kept_copy, text, "");
    if (kept) carries_kept_copy(data_dir) = saves_beside_link(data_dir) = true;
    return kept;
  }
  if (auto kept = keep_what_the_save_replaces(files, data_dir, *destination, clock); !kept) return kept;
  auto& written = last_written_config(data_dir);
  written.reset();  // a failed write may have left either text behind
  // Through a link, the twin lies beside the target under the target's own name.
  const std::string_view twin = *destination == stored ? config_temp_file_name : "";
  auto saved = files.write_file_atomic(*destination, text, twin);
  if (!saved) return saved;
  keep_stored_config(data_dir) = false;  // the stored text is this process's own now
  saves_beside_link(data_dir) = false;
  if (retired_widgets) written = fingerprint(text, *retired_widgets);
  // What the kept copy held has reached the link's target.
  if (carries_kept_copy(data_dir) && files.remove_file(kept_copy)) carries_kept_copy(data_dir) = false;
  return saved;
}

}  // namespace

core::Result<std::string> keep_unreadable_aside(platform::Files& files, std::string_view data_dir,
                                                std::string_view bytes, const core::Clock& clock) {
  const auto lock = lock_config_file(data_dir);
  std::string aside_path = unreadable_copy_path(data_dir, clock);
  // A copy made earlier in the same second holds these bytes already, or other bytes that must not be
  // replaced: then the caller waits for the next second.
  const auto earlier = files.read_file(aside_path);
  if (earlier && *earlier != bytes) return core::user_error("an unreadable configuration is kept aside already");
  if (!earlier) {
    if (auto written = files.write_file_atomic(aside_path, bytes, ""); !written) return written.error();
  }
  // Kept: the stored text may now be replaced without another copy.
  last_written_config(data_dir) = fingerprint(bytes, false);
  return aside_path;
}

core::Result<std::string> set_unreadable_entry_aside(platform::Files& files, std::string_view data_dir,
                                                     const core::Clock& clock) {
  const auto lock = lock_config_file(data_dir);
  std::string aside_path = unreadable_copy_path(data_dir, clock);
  if (auto moved = files.rename(join(data_dir, config_file_name), aside_path, platform::ExistingTarget::fail); !moved) {
    return moved.error();
  }
  return aside_path;
}

core::Result<void> save_config(platform::Files& files, const Config& config, std::string_view data_dir,
                               const core::Clock& clock) {
  Config finite = config;
  make_finite(finite);
  return write_config_text(files, data_dir, config_file_text(finite), has_retired_widget(finite), clock);
}

core::Result<void> replace_config_text(platform::Files& files, std::string_view data_dir, std::string_view text,
                                       const core::Clock& clock) {
  return write_config_text(files, data_dir, text, std::nullopt, clock);
}

}  // namespace orivane::config
