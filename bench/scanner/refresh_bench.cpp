// The desktop refresh of 2,000 entries of mixed kinds (shortcuts to programs, Internet shortcuts,
// folders, documents, pictures, archives...) through scan, classification, organisation and the JSON of
// the items and fences, against a bare readdir and lstat of the same folders (the floor). The refresh is the
// folder watcher's (`refresh_desktop_now`), and its broadcast writes the JSON of the items and fences into a
// writer kept from one broadcast to the next, as the program's does whenever the refresh changed what the
// pages show. The counter `ratio` is refresh time / floor time. Argument 0 refreshes with an empty scan cache
// (every entry read and classified, as at start-up; goal at most 4), 1 an unchanged desktop (the watcher's
// case; goal at most 1.5).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/json.hpp"
#include "platform/support/readdir_floor.hpp"
#include "state/app_state.hpp"
#include "state/desktop_refresh.hpp"
#include "support/sim_world.hpp"

namespace {

using namespace orivane;

constexpr int entry_count = 2000;

void fill_desktop(testing::SimWorld& sim) {
  const std::string desktop = testing::SimWorld::desktop;
  const char* programs[] = {"C:\\Program Files\\Tool\\tool.exe", "C:\\Games\\Foo\\foo.exe",
                            "C:\\Program Files\\Adobe\\Photoshop.exe", "C:\\Docs\\report.pdf"};
  const char* extensions[] = {"txt", "docx", "png", "jpg", "mp4", "zip", "py", "xyz", "pdf", "exe"};
  auto& files = sim.platform().files;
  for (int i = 0; i < entry_count; ++i) {
    const std::string stem = desktop + "\\entry " + std::to_string(i);
    switch (i % 10) {
      case 0:
      case 1:
        (void)sim.platform().shell.write_shortcut(stem + ".lnk", {.target = programs[i % 4]});
        break;
      case 2:
        (void)files.write_file(stem + ".url", "[InternetShortcut]\r\nURL=https://example.com/" + std::to_string(i));
        break;
      case 3:
        (void)files.create_folder(stem);
        break;
      default:
        (void)files.write_file(stem + "." + extensions[i % 10], "content");
    }
  }
}

std::string_view snapshot_json(state::AppState& state, core::json::Writer& out) {
  out.clear();
  return state.main.with([&out](const state::MainState& main) {
    out.begin_object();
    out.key("items");
    out.begin_array();
    for (const auto& [id, item] : main.items) core::json::write(out, item);
    out.end_array();
    out.key("fences");
    core::json::write(out, main.config.fences);
    out.end_object();
    return out.text();
  });
}

void BM_RefreshOverFloor(benchmark::State& state) {
  const bool cold = state.range(0) == 0;
  testing::SimWorld sim;
  fill_desktop(sim);
  config::Config config;
  config.system_desktop = testing::SimWorld::desktop;
  state::AppState app("C:\\Users\\user\\AppData\\Local\\com.orivane.app", config, true);
  scanner::MonitorInfo monitor;
  monitor.name = "display-0";
  monitor.work = {0, 0, 1920, 1040};
  app.monitors.with([&](auto& monitors) { monitors = {monitor}; });
  webshell::Application shell;
  core::json::Writer broadcast(core::json::Layout::compact);
  const state::Desktop context{shell, app, sim.platform(),
                               [&] { benchmark::DoNotOptimize(snapshot_json(app, broadcast)); }};
  state::refresh_desktop_now(context);
  const std::vector<std::filesystem::path> host_folders{sim.host(testing::SimWorld::desktop),
                                                        sim.host("C:\\Users\\Public\\Desktop")};

  using Clock = std::chrono::steady_clock;
  Clock::duration refresh{};
  Clock::duration floor{};
  for (auto _ : state) {
    if (cold) {
      app.scan_cache.with([](scanner::ScanCache& cache) { cache.clear(); });
      app.main.with([](state::MainState& main) {
        main.items.clear();
        main.config.fences.clear();
        main.config.initialized = false;
      });
    }
    const auto start = Clock::now();
    state::refresh_desktop_now(context);
    const auto middle = Clock::now();
    benchmark::DoNotOptimize(bench_support::readdir_and_lstat(host_folders));
    refresh += middle - start;
    floor += Clock::now() - middle;
  }
  state.counters["ratio"] = std::chrono::duration<double>(refresh) / std::chrono::duration<double>(floor);
  // Both sides too, so that a ratio can be seen to fall for the right reason.
  const auto per_run_ms = [&state](Clock::duration total) {
    return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
  };
  state.counters["refresh_ms"] = per_run_ms(refresh);
  state.counters["floor_ms"] = per_run_ms(floor);
  state.counters["items"] = static_cast<double>(app.main.copy().items.size());
}
BENCHMARK(BM_RefreshOverFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
