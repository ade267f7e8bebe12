// Load + normalise + save of a large configuration (9 spaces, 200 fences, 2,000 item ids) against the
// floor: reading and writing the same bytes, through the same atomic write, with no parsing.
// The counter `ratio` is the figure to watch (goal: at most 5).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "config/json_form.hpp"
#include "config/load.hpp"
#include "config/save.hpp"
#include "core/winpath.hpp"
#include "platform/platform.hpp"

namespace orivane::config {
namespace {

// Gives 40 system fences plus 8 spaces of 20 each, so 40 + 8 * 20 = 200 fences, and at 10 items
// per fence 2,000 item ids.
Config large_config() {
  Config config = default_config();
  // Captured by reference, so numbering continues across calls and no id repeats: the system
  // fences take 0 to 399 and the first added space starts at 400.
  int item = 0;
  auto make_fences = [&item](int count, const std::string& prefix) {
    std::vector<Fence> fences;
    for (int f = 0; f < count; ++f) {
      Fence fence = default_fence();
      fence.id = prefix + "-fence-" + std::to_string(f);
      fence.title = "分类 " + std::to_string(f);
      fence.category = "documents";
      fence.x = 12.5 * f;
      fence.style.opacity = 0.6;
      for (int i = 0; i < 10; ++i)
        fence.items.push_back("c:\\users\\user\\desktop\\item " + std::to_string(item++) + ".lnk");
      fences.push_back(fence);
    }
    return fences;
  };
  config.fences = make_fences(40, "system");
  // Starts at 1 because these spaces are appended to what the default configuration already holds.
  for (int s = 1; s < 9; ++s) {
    const std::string id = "space-" + std::to_string(s);
    config.spaces.push_back(Space{.id = id, .name = id, .path = "D:\\Spaces\\" + id, .fences = make_fences(20, id)});
  }
  return config;
}

void BM_LoadNormaliseSaveAgainstFloor(benchmark::State& state) {
  // The library may call this function several times while it settles the iteration count, so each
  // call clears the folder and builds its world afresh.
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "orivane-config-bench";
  std::filesystem::remove_all(root);
  auto platform = platform::make_platform({.sim_root = (root / "sim").string()});
  if (!platform) {
    state.SkipWithError(platform.error().message.c_str());
    return;
  }
  platform::Files& files = (*platform)->files;
  const std::string data_dir = files.from_outside((root / "data").string());
  const std::string floor_path = core::winpath::join(data_dir, "floor.json");
  // Has to come before the timed loop: it creates the config.json that is loaded there and whose
  // bytes the floor copies.
  if (!save_config(files, large_config(), data_dir)) {
    state.SkipWithError("cannot write the configuration");
    return;
  }
  const std::string bytes = *files.read_file(core::winpath::join(data_dir, "config.json"));
  (void)files.write_file(floor_path, bytes);

  using Clock = std::chrono::steady_clock;
  // The braces matter: a duration declared without them starts with an indeterminate value, and
  // these two are summed into.
  Clock::duration floor{};
  Clock::duration config{};
  // Both halves run in every iteration, so drifting disk or cache speed affects them alike. The
  // time the library reports covers both together; only the counters separate them.
  for (auto _ : state) {
    const auto start = Clock::now();
    auto read = files.read_file(floor_path);
    benchmark::DoNotOptimize(files.write_file_atomic(floor_path, *read, ""));
    const auto middle = Clock::now();
    // From the second iteration on, this reads the file as the previous iteration's save left it.
    const Config loaded = load_config(files, data_dir);
    benchmark::DoNotOptimize(save_config(files, loaded, data_dir));
    const auto end = Clock::now();
    floor += middle - start;
    config += end - middle;
  }
  using Micros = std::chrono::duration<double, std::micro>;
  const double iterations = static_cast<double>(state.iterations());
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["floor_us"] = Micros(floor).count() / iterations;
  state.counters["config_us"] = Micros(config).count() / iterations;
  // Uses the totals, since the iteration count cancels out: 8,000 us against 2,000 us gives 4.
  state.counters["ratio"] = Micros(config).count() / Micros(floor).count();
  std::filesystem::remove_all(root);
}

BENCHMARK(BM_LoadNormaliseSaveAgainstFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orivane::config

BENCHMARK_MAIN();
