// Listing 500 running windows of 50 programs with their names and icons, the cache warm as while pages poll,
// against the floor of a bare walk of the same window table (the z-order plus each window's record) in the
// same run. Prints the ratio (goal: at most 3) and the cold first listing, which draws and writes the icons.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "running/collect.hpp"
#include "support/ratio_reporter.hpp"
#include "support/running_world.hpp"

namespace {

// Two loops run over one simulated world, which is filled on first use and then shared. The
// listing benchmark times a single call with a new cache, then loops with that same cache, now
// warm. The floor loop asks the platform for each window's record and nothing more. main prints
// the cold time beside the ratio, and only when both benchmarks have a time.
constexpr int programs = 50;
constexpr int windows_per_program = 10;
constexpr const char* icons_dir = "C:\\data\\icons";

void fill(orivane::testing::SimWorld& made) {
  std::vector<orivane::testing::OtherWindow> windows;
  boost::json::object processes;
  for (int p = 0; p < programs; ++p) {
    const std::string exe = "C:\\Apps\\Program " + std::to_string(p) + "\\program" + std::to_string(p) + ".exe";
    made.put(exe, "MZ");
    // The process id ties a program to its windows below: program 3 is 4003 in both tables.
    processes[std::to_string(4000 + p)] = exe;
    for (int w = 0; w < windows_per_program; ++w) {
      // Handles step by 0x100 per program and 0x10 per window, so program 1, window 2 gets
      // 0x100120. More than 16 windows per program would run into the next program's handles.
      windows.push_back({static_cast<std::uint64_t>(0x100000 + p * 0x100 + w * 0x10),
                         static_cast<std::uint32_t>(4000 + p), "Document " + std::to_string(w) + " - Program",
                         "ProgramMain"});
    }
  }
  orivane::testing::add_windows(made, windows);
  orivane::testing::set_processes(made, std::move(processes));
}

orivane::testing::SimWorld& world() {
  static orivane::testing::SimWorld shared;
  // The static's initializer runs once, so later calls don't fill the world again.
  static const bool filled = (fill(shared), true);
  (void)filled;
  return shared;
}

double cold_listing_ms = 0;

void BM_ListRunningWindows(benchmark::State& state) {
  auto& platform = world().platform();
  // The library may call this function several times to settle the iteration count; each call
  // starts with a new cache and overwrites cold_listing_ms, so the last one is printed.
  orivane::running::AppInfoCache cache;
  const auto started = std::chrono::steady_clock::now();
  (void)orivane::running::collect_running_windows(platform, cache, icons_dir);
  cold_listing_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  for (auto _ : state) {
    auto listed = orivane::running::collect_running_windows(platform, cache, icons_dir);
    benchmark::DoNotOptimize(listed);
  }
}

void BM_BareWindowWalk(benchmark::State& state) {
  auto& windows = world().platform().windows;
  for (auto _ : state) {
    std::size_t titled = 0;
    for (const auto handle : windows.top_level_windows()) {
      const auto info = windows.info(handle);
      // A window without a record adds 0; the sum keeps the titles in use.
      titled += info && !info->title.empty();
    }
    benchmark::DoNotOptimize(titled);
  }
}

BENCHMARK(BM_ListRunningWindows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWindowWalk)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orivane::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double listing = reporter.time("BM_ListRunningWindows");
  const double floor = reporter.time("BM_BareWindowWalk");
  if (listing > 0 && floor > 0) {
    std::printf("running windows, 500 with icons, cache warm: listing / bare walk = %.2fx (goal <= 3x)\n",
                listing / floor);
    std::printf("running windows, first (cold) listing: %.1f ms\n", cold_listing_ms);
  }
  benchmark::Shutdown();
  return 0;
}
