// The dock asks for the notification area every second. A snapshot with its picture caches filled (the steady
// case: every icon captured before, part pictures drawn but encoded only when they change) against the first
// snapshot, which captures and encodes everything, on the demo machine in the same run.
// Prints the ratio steady / first (goal: at most 0.5).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "demo_tray.hpp"
#include "dock_tray/tray_snapshot.hpp"
#include "platform/sim/sim_platform.hpp"
#include "support/ratio_reporter.hpp"

namespace {

namespace fs = std::filesystem;
using namespace orivane;

platform::Platform& demo_platform() {
  static const std::unique_ptr<platform::Platform> made = [] {
    const fs::path root = fs::temp_directory_path() / ("orivane-bench-tray-" + std::to_string(std::random_device{}()));
    auto built = platform::make_platform({.sim_root = root.string()});
    if (!demo::add_demo_tray(*platform::sim::world_of(**built))) std::abort();
    return std::move(built.value());
  }();
  return *made;
}

void BM_SteadySnapshot(benchmark::State& state) {
  dock_tray::NotificationAreaHost host(demo_platform());
  dock_tray::TraySnapshots snapshots(host);
  benchmark::DoNotOptimize(snapshots.snapshot(demo_platform()));
  for (auto _ : state) benchmark::DoNotOptimize(snapshots.snapshot(demo_platform()));
}

void BM_FirstSnapshot(benchmark::State& state) {
  dock_tray::NotificationAreaHost host(demo_platform());
  for (auto _ : state) {
    dock_tray::TraySnapshots snapshots(host);
    benchmark::DoNotOptimize(snapshots.snapshot(demo_platform()));
  }
}

BENCHMARK(BM_SteadySnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSnapshot)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orivane::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double steady = reporter.time("BM_SteadySnapshot");
  const double first = reporter.time("BM_FirstSnapshot");
  if (steady > 0 && first > 0) {
    std::printf("tray snapshot: steady / first = %.2fx (goal <= 0.5x)\n", steady / first);
  }
  benchmark::Shutdown();
  return 0;
}
