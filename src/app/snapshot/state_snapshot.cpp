#include "app/snapshot/state_snapshot.hpp"

#include <algorithm>

#include "app/snapshot/wallpaper_style.hpp"
#include "classify/categories.hpp"
#include "core/json/json.hpp"
#include "win/launch_target.hpp"

namespace orivane::app {
namespace {

namespace json = core::json;

void write_number(json::Writer& out, double value) {
  if (std::isfinite(value)) {
    out.number(value);
  } else {
    out.null();
  }
}

void write_monitor(json::Writer& out, const scanner::MonitorInfo& monitor) {
  out.begin_object();
  out.key("name");
  out.string(monitor.name);
  out.key("label");
  out.string(monitor.label);
  out.key("x");
  out.integer(std::int64_t{monitor.x});
  out.key("y");
  out.integer(std::int64_t{monitor.y});
  out.key("w");
  out.integer(std::int64_t{monitor.w});
  out.key("h");
  out.integer(std::int64_t{monitor.h});
  out.key("scale");
  write_number(out, monitor.scale);
  out.key("work");
  out.begin_array();
  for (const double value : {monitor.work.x, monitor.work.y, monitor.work.w, monitor.work.h}) write_number(out, value);
  out.end_array();
  out.key("primary");
  out.boolean(monitor.primary);
  out.end_object();
}

void write_categories(json::Writer& out) {
  out.begin_array();
  for (const auto& category : classify::CategoryTable) {
    out.begin_object();
    out.key("id");
    out.string(category.key);
    out.key("name");
    out.string(category.label);
    out.key("order");
    out.integer(static_cast<std::uint64_t>(category.rank));
    out.end_object();
  }
  out.end_array();
}

}  // namespace

StateSnapshot build_state_snapshot(AppState& state, platform::Platform& platform) {
  StateSnapshot snapshot;
  state.main.with([&](const MainState& main) {
    snapshot.config = main.config;
    snapshot.items.reserve(main.items.size());
    for (const auto& [id, item] : main.items) snapshot.items.push_back(item);
    snapshot.ready = main.ready;
  });
  snapshot.can_sync_desktop = can_sync_desktop(snapshot.config.system_desktop);
  for (auto& space : snapshot.config.spaces) space.fences.clear();
  std::stable_sort(snapshot.items.begin(), snapshot.items.end(),
                   [](const scanner::DesktopItem& a, const scanner::DesktopItem& b) { return a.name < b.name; });
  for (auto& pin : snapshot.config.pins)
    pin.missing = !win::is_launch_target(platform.files, platform.shell, pin.target);
  snapshot.monitors = state.monitors.copy();

  const WallpaperStyle style = read_wallpaper_style(platform);
  snapshot.wallpaper.style = style.style;
  snapshot.wallpaper.color = style.color;
  if (style.path) {
    state.wallpaper_cache.with([&](WallpaperCache& cache) {
      resolve_blurred_wallpaper(platform.files, state.data_dir, *style.path, snapshot.config.settings.frost_blur, cache,
                                snapshot.wallpaper);
    });
  }
  return snapshot;
}

std::string write_state(const StateSnapshot& snapshot) {
  json::Writer out(json::Layout::compact);
  out.begin_object();
  out.key("config");
  json::write(out, snapshot.config);
  out.key("items");
  out.begin_array();
  for (const auto& item : snapshot.items) json::write(out, item);
  out.end_array();
  out.key("monitors");
  out.begin_array();
  for (const auto& monitor : snapshot.monitors) write_monitor(out, monitor);
  out.end_array();
  out.key("categories");
  write_categories(out);
  out.key("wallpaper");
  json::write(out, snapshot.wallpaper);
  out.key("ready");
  out.boolean(snapshot.ready);
  out.key("canSyncDesktop");
  out.boolean(snapshot.can_sync_desktop);
  out.end_object();
  return out.take();
}

}  // namespace orivane::app
