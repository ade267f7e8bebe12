// The layout after a fence command with 20, 200 and 1,000 fences of the program's on a full-HD monitor with the
// dock (1,000 fill it: most roll up and pack): one fence hidden, then shown again, each change laid out, against
// writing the same fences as JSON (the floor: the broadcast that follows every fence command writes them).
// Report LayOutHideAndShow / WriteFences for each count; goal: at most 50 at 200 fences.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "config/records.hpp"
#include "core/json/json.hpp"
#include "scanner/organize.hpp"
#include "scanner/placement.hpp"
#include "support/ratio_reporter.hpp"

namespace orivane {
namespace {

constexpr int fence_counts[] = {20, 200, 1000};

std::vector<scanner::MonitorInfo> full_hd() {
  scanner::MonitorInfo monitor;
  monitor.name = "display-0";
  monitor.primary = true;
  monitor.w = 1920;
  monitor.h = 1080;
  monitor.work = {0, 0, 1920, 1040};
  return {monitor};
}

// `count` fences made at once, as a first organise makes its categories' fences, each holding 0 to 14 items.
config::Config laid_out(int count) {
  config::Config config;
  config.settings.dock_monitor = "display-0";
  scanner::LayoutChange made;
  for (int i = 0; i < count; ++i) {
    config::Fence fence;
    fence.id = "fence-" + std::to_string(i);
    fence.monitor = "display-0";
    fence.program_layout.emplace();
    for (int item = 0; item < (i * 7) % 15; ++item)
      fence.items.push_back(std::to_string(i) + "-" + std::to_string(item));
    made.added.push_back(fence.id);
    config.fences.push_back(std::move(fence));
  }
  scanner::lay_out_monitors(config, full_hd(), made);
  return config;
}

void BM_LayOutHideAndShow(benchmark::State& state) {
  config::Config config = laid_out(static_cast<int>(state.range(0)));
  const auto monitors = full_hd();
  config::Fence& middle = config.fences[config.fences.size() / 2];
  for (auto _ : state) {
    middle.hidden = !middle.hidden;
    benchmark::DoNotOptimize(scanner::lay_out_monitors(config, monitors));
  }
}

void BM_WriteFences(benchmark::State& state) {
  const config::Config config = laid_out(static_cast<int>(state.range(0)));
  core::json::Writer out(core::json::Layout::compact);
  for (auto _ : state) {
    out.clear();
    core::json::write(out, config.fences);
    benchmark::DoNotOptimize(out.text());
  }
}

BENCHMARK(BM_LayOutHideAndShow)->Arg(20)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFences)->Arg(20)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orivane

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orivane::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const int count : orivane::fence_counts) {
    const std::string suffix = "/" + std::to_string(count);
    if (!reporter.ran("BM_LayOutHideAndShow" + suffix) || !reporter.ran("BM_WriteFences" + suffix)) continue;
    std::printf("layout with %d fences (lay out after a fence hidden or shown / write the fences): %.1f\n", count,
                reporter.time("BM_LayOutHideAndShow" + suffix) / reporter.time("BM_WriteFences" + suffix));
  }
  benchmark::Shutdown();
  return 0;
}
