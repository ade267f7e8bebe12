/*
 * Builds the JSON state object in two passes over AppState. The first locks `main` just long
 * enough to copy the pin targets and the blur strength; the slow work on files, registry and
 * wallpaper then runs with that lock released. The second locks `main` again and writes the
 * configuration and items straight into the writer. Since `main` can change between the passes,
 * the second must cope with pins the first never saw.
 */
#include "state/snapshot/state_snapshot.hpp"

#include <algorithm>
#include <map>
#include <vector>

#include "classify/categories.hpp"
#include "core/json/json.hpp"
#include "state/snapshot/wallpaper_style.hpp"
#include "windows_rules/launch_target.hpp"

namespace orivane::state {
namespace {

namespace json = core::json;

// Writes a record as its field table does, except the keys `replace` writes itself (it returns true for those).
template <typename R, typename Replace>
void write_replacing(json::Writer& out, const R& record, const Replace& replace) {
  out.begin_object();
  for (const auto& field : json_record(std::type_identity<R>{}).fields()) {
    out.key(field.key());
    // The key is already out when `replace` runs, so a callback that returns true must have
    // written exactly one value, and one that returns false nothing at all; otherwise the object
    // is malformed.
    if (!replace(field.key())) field.write(out, record);
  }
  out.end_object();
}

// Whether each top-level pin's target is missing, by target: asked of the file system before the main lock.
using MissingTargets = std::map<std::string, bool, std::less<>>;

void write_config(json::Writer& out, const config::Config& config, const MissingTargets& missing) {
  const auto missing_of = [&](const config::Pin& pin) {
    const auto known = missing.find(pin.target);
    // A pin added since the targets were gathered shows as present until the next state: the disk is never asked
    // under the main lock.
    return known != missing.end() && known->second;
  };
  write_replacing(out, config, [&](std::string_view key) {
    if (key == "pins") {
      out.begin_array();
      for (const auto& pin : config.pins) {
        write_replacing(out, pin, [&](std::string_view pin_key) {
          if (pin_key != "missing") return false;
          out.boolean(missing_of(pin));
          return true;
        });
      }
      out.end_array();
      return true;
    }
    if (key == "spaces") {
      // A space's fences are its own stored layout; pages show only the active fences.
      out.begin_array();
      for (const auto& space : config.spaces) {
        write_replacing(out, space, [&](std::string_view space_key) {
          if (space_key != "fences") return false;
          // The key is written already and needs a value, so an empty array stands in for the
          // stored fences.
          out.begin_array();
          out.end_array();
          return true;
        });
      }
      out.end_array();
      return true;
    }
    return false;
  });
}

void write_items(json::Writer& out, const scanner::ItemMap& items) {
  // Pointers into the map spare copying the items; they hold only while the caller keeps the main
  // lock.
  std::vector<const scanner::DesktopItem*> by_name;
  by_name.reserve(items.size());
  for (const auto& [id, item] : items) by_name.push_back(&item);
  // Stable, so items of equal name stay in the order the map yields them.
  std::stable_sort(by_name.begin(), by_name.end(),
                   [](const scanner::DesktopItem* a, const scanner::DesktopItem* b) { return a->name < b->name; });
  out.begin_array();
  for (const scanner::DesktopItem* item : by_name) json::write(out, *item);
  out.end_array();
}

}  // namespace

void write_state(json::Writer& out, AppState& state, platform::Platform& platform) {
  std::vector<std::string> pin_targets;
  std::uint32_t frost_blur = 0;
  state.main.with([&](const MainState& main) {
    for (const auto& pin : main.config.pins) pin_targets.push_back(pin.target);
    frost_blur = main.config.settings.frost_blur;
  });
  MissingTargets missing;
  for (auto& target : pin_targets) {
    const bool absent = !windows_rules::is_launch_target(platform.files, platform.shell, target);
    // Two pins may share a target: the later answer replaces the earlier, and both pins look up
    // the same entry.
    missing.insert_or_assign(std::move(target), absent);
  }
  const std::vector<scanner::MonitorInfo> monitors = state.monitors.copy();
  WallpaperInfo wallpaper;
  const WallpaperStyle style = read_wallpaper_style(platform);
  wallpaper.style = style.style;
  wallpaper.color = style.color;
  // Without a picture file `wallpaper` keeps no path and a size of 0, and the cache is left as it
  // was.
  if (style.path) {
    state.wallpaper_cache.with([&](WallpaperCache& cache) {
      resolve_blurred_wallpaper(platform.files, state.data_dir, *style.path, frost_blur, cache, wallpaper);
    });
  }

  out.clear();
  out.begin_object();
  bool ready = false;
  bool can_sync = true;
  // `ready` is read under the same lock as the configuration and items, so the three belong to one
  // moment; it is written out further down, once the lock is released.
  state.main.with([&](const MainState& main) {
    out.key("config");
    write_config(out, main.config, missing);
    out.key("items");
    write_items(out, main.items);
    ready = main.ready;
    can_sync = can_sync_desktop(main.config.system_desktop);
  });
  out.key("monitors");
  json::write(out, monitors);
  out.key("categories");
  json::write(out, classify::category_entries());
  out.key("wallpaper");
  json::write(out, wallpaper);
  out.key("ready");
  out.boolean(ready);
  out.key("canSyncDesktop");
  out.boolean(can_sync);
  out.end_object();
}

std::string state_text(AppState& state, platform::Platform& platform) {
  json::Writer out(json::Layout::compact);
  write_state(out, state, platform);
  return out.take();
}

}  // namespace orivane::state
