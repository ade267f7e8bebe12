// Start-up to the first ready "state" on a 1,000-item desktop, against the same run's desktop refresh alone
// (the floor): the start-up adds the data directory, the log, loading the configuration, the tray, the
// workers and the snapshot around one refresh. Report StartupToReadyState / RefreshOnly as the ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "config/load.hpp"
#include "platform/platform.hpp"
#include "program/setup.hpp"
#include "state/desktop_refresh.hpp"
#include "state/snapshot/state_snapshot.hpp"

namespace orivane {
namespace {

namespace fs = std::filesystem;

constexpr int desktop_items = 1000;

fs::path fresh_folder(const char* name) {
  const fs::path folder = fs::temp_directory_path() / (std::string(name) + std::to_string(std::random_device{}()));
  fs::create_directories(folder);
  return folder;
}

// One world with the desktop for the whole run; each iteration gets its own data directory.
std::shared_ptr<platform::Platform> demo_platform() {
  static const fs::path world = [] {
    const fs::path root = fresh_folder("orivane-bench-world-");
    auto made = platform::make_platform({.sim_root = root.string()});
    auto& platform = *made;
    for (int i = 0; i < desktop_items; ++i) {
      (void)platform->files.write_file("C:\\Users\\user\\Desktop\\Item " + std::to_string(i) + ".txt", "x");
    }
    return root;
  }();
  auto made = platform::make_platform({.sim_root = world.string()});
  return std::shared_ptr<platform::Platform>(std::move(*made));
}

void RefreshOnly(benchmark::State& bench) {
  const auto platform = demo_platform();
  webshell::Application app;
  for (auto _ : bench) {
    const fs::path data = fresh_folder("orivane-bench-data-");
    auto state = std::make_shared<state::AppState>(platform->files.from_outside(data.string()), config::Config{}, true);
    state->main.with([](state::MainState& main) { main.config.system_desktop = "C:\\Users\\user\\Desktop"; });
    platform->com.init_single_threaded();
    state::refresh_desktop(state::Desktop{app, *state, *platform, [] {}});
    benchmark::DoNotOptimize(state->main.copy().items.size());
    fs::remove_all(data);
  }
}

void StartupToReadyState(benchmark::State& bench) {
  const auto platform = demo_platform();
  for (auto _ : bench) {
    const fs::path data = fresh_folder("orivane-bench-data-");
    ::setenv("ORIVANE_DATA_DIR", data.c_str(), 1);
    webshell::ShellOptions options;
    options.announce = [](std::string_view) {};
    webshell::Application app(std::move(options));
    (void)app.start();
    auto started = program::setup_app(app, *platform);
    auto& state = *started->state;
    while (true) {
      {
        if (state.main.with([](const state::MainState& main) { return main.ready; })) break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    benchmark::DoNotOptimize(state::state_text(state, *platform).size());
    bench.PauseTiming();
    started->workers.reset();
    fs::remove_all(data);
    bench.ResumeTiming();
  }
}

BENCHMARK(RefreshOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(StartupToReadyState)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace orivane

BENCHMARK_MAIN();
