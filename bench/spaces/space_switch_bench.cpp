// One switch between two spaces of 2,000 desktop entries each (the Desktop folder redirected, the wallpaper
// changed, the journal written, the desktop refreshed and the state broadcast) against the desktop refresh
// alone of the same entries. Both spaces were visited before, as when a user goes back and forth, so the
// switch finds its space in the scan cache as a refresh does. The counter `ratio` is switch time / refresh
// time; the goal is at most 2. `cold_ratio` is the same for a space not in the cache, against a refresh
// with an empty cache.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "space_switch/switching.hpp"
#include "state/app_state.hpp"
#include "state/broadcast.hpp"
#include "state/desktop_refresh.hpp"
#include "support/sim_world.hpp"

namespace {

using namespace orivane;

constexpr int entry_count = 2000;

void fill(platform::Platform& platform, const std::string& folder) {
  const char* extensions[] = {"txt", "docx", "png", "jpg", "mp4", "zip", "py", "pdf"};
  (void)platform.files.create_folder(folder);
  for (int i = 0; i < entry_count; ++i) {
    const std::string stem = folder + "\\entry " + std::to_string(i);
    if (i % 10 == 0) {
      (void)platform.files.create_folder(stem);
    } else if (i % 10 == 1) {
      (void)platform.shell.write_shortcut(stem + ".lnk", {.target = "C:\\Program Files\\Tool\\tool.exe"});
    } else {
      (void)platform.files.write_file(stem + "." + extensions[i % 8], "content");
    }
  }
}

config::Space space(std::string id, std::string path, std::string wallpaper) {
  config::Space out;
  out.id = id;
  out.name = id;
  out.path = std::move(path);
  out.sync_system = true;
  out.own_dock = true;
  out.wallpaper = std::move(wallpaper);
  return out;
}

void BM_SwitchOverRefresh(benchmark::State& state) {
  // The guard is a process that ends at once: the run measures the switch, not a process outliving it.
  testing::SimWorld sim(platform::PlatformOptions{.self_executable = "/bin/true"});
  sim.edit([](boost::json::object& world) {
    world["drives"] = boost::json::parse(R"([
      {"letter": "C", "folder": "drives/c", "kind": "fixed"}, {"letter": "D", "folder": "drives/d", "kind": "fixed"}])");
  });
  std::filesystem::create_directories(sim.root() / "drives" / "d");
  auto& platform = sim.platform();
  fill(platform, "D:\\A");
  fill(platform, "D:\\B");
  sim.put("C:\\Pictures\\a.png", "a");
  sim.put("C:\\Pictures\\b.png", "b");
  sim.put("C:\\data\\keep", "");
  config::Config config;
  config.system_desktop = testing::SimWorld::desktop;
  config.spaces.push_back(space("a", "D:\\A", "C:\\Pictures\\a.png"));
  config.spaces.push_back(space("b", "D:\\B", "C:\\Pictures\\b.png"));
  state::AppState app("C:\\data", config, false);  // not test mode: Windows follows the spaces
  scanner::MonitorInfo monitor;
  monitor.name = "display-0";
  monitor.work = {0, 0, 1920, 1040};
  app.monitors.with([&](auto& monitors) { monitors = {monitor}; });
  webshell::Application shell{{.announce = [](std::string_view) {}}};
  const state::Desktop switching = state::make_desktop(shell, app, platform);
  const state::Desktop refreshing{shell, app, platform, nullptr};
  platform.com.init_single_threaded();
  // Both spaces seen once, so the switch and the refresh both find their entries in the scan cache.
  (void)space_switch::activate_space(switching, "a");
  (void)space_switch::activate_space(switching, "b");

  using Clock = std::chrono::steady_clock;
  const auto forget_scans = [&] {
    app.scan_cache.with([](scanner::ScanCache& cache) { cache.clear(); });
    app.main.with([](state::MainState& main) { main.items.clear(); });
  };
  Clock::duration switch_time{};
  Clock::duration refresh_time{};
  Clock::duration cold_switch_time{};
  Clock::duration cold_refresh_time{};
  bool to_a = true;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!space_switch::activate_space(switching, to_a ? "a" : "b")) state.SkipWithError("switch failed");
    const auto middle = Clock::now();
    state::refresh_desktop(refreshing);
    switch_time += middle - start;
    refresh_time += Clock::now() - middle;
    to_a = !to_a;
  }
  for (int i = 0; i < 4; ++i) {
    forget_scans();
    const auto start = Clock::now();
    if (!space_switch::activate_space(switching, i % 2 ? "a" : "b")) state.SkipWithError("switch failed");
    const auto middle = Clock::now();
    forget_scans();
    state::refresh_desktop(refreshing);
    cold_switch_time += middle - start;
    cold_refresh_time += Clock::now() - middle;
  }
  // Where a switch's time goes beyond the refresh: Windows following the space, and the broadcast.
  Clock::duration apply_time{};
  Clock::duration broadcast_time{};
  for (int i = 0; i < 10; ++i) {
    app.main.with([&](state::MainState& main) { main.config.active_space = i % 2 ? "a" : "b"; });
    const auto start = Clock::now();
    (void)space_switch::apply_space(switching);
    const auto middle = Clock::now();
    switching.broadcast_state();
    apply_time += middle - start;
    broadcast_time += Clock::now() - middle;
  }
  const auto per_switch_ms = [&](Clock::duration total) {
    return std::chrono::duration<double, std::milli>(total).count() / 10;
  };
  state.counters["apply_ms"] = per_switch_ms(apply_time);
  state.counters["broadcast_ms"] = per_switch_ms(broadcast_time);
  state.counters["refresh_ms"] =
      std::chrono::duration<double, std::milli>(refresh_time).count() / static_cast<double>(state.iterations());
  state.counters["ratio"] = std::chrono::duration<double>(switch_time) / std::chrono::duration<double>(refresh_time);
  state.counters["cold_ratio"] =
      std::chrono::duration<double>(cold_switch_time) / std::chrono::duration<double>(cold_refresh_time);
  state.counters["items"] = static_cast<double>(app.main.copy().items.size());
  (void)space_switch::activate_space(switching, "system");
}
BENCHMARK(BM_SwitchOverRefresh)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
