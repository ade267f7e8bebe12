// Moving a window through the simulated world and reading it back, as the overlay and the window tools do on every
// change, against the floor of the bare file work the world cannot avoid: the same state serialized, written to a
// twin and renamed, then read and parsed once. Prints the ratio world / floor (goal: at most 4).

#include <benchmark/benchmark.h>

#include <boost/json.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/platform.hpp"
#include "support/ratio_reporter.hpp"
#include "support/temp_machine.hpp"

namespace {

namespace platform = orivane::platform;

constexpr int window_count = 60;  // a busy desktop's top-level windows and their children

struct Fixture {
  orivane::bench::TempMachine machine;
  platform::WindowHandle moved;

  Fixture() {
    for (int i = 0; i < window_count; ++i) {
      auto made = machine.platform->windows.create_window({.class_name = "Window" + std::to_string(i),
                                                           .title = "Window number " + std::to_string(i),
                                                           .rect = {i, i, 400 + i, 300 + i},
                                                           .visible = true});
      if (!made) throw std::runtime_error(made.error().message);
      moved = *made;
    }
  }
};

Fixture& fixture() {
  static Fixture instance;
  return instance;
}

void BM_WindowChangeThroughWorld(benchmark::State& state) {
  auto& windows = fixture().machine.platform->windows;
  const auto moved = fixture().moved;
  int step = 0;
  for (auto _ : state) {
    ++step;
    if (!windows.set_rect(moved, {step % 50, 0, 400, 300})) state.SkipWithError("change failed");
    auto info = windows.info(moved);
    if (!info || info->rect.left != step % 50) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(info);
  }
}

void BM_WindowChangeFloorWriteAndParse(benchmark::State& state) {
  const auto path = fixture().machine.root / "world.json";
  const auto twin = fixture().machine.root / "floor.json.tmp";
  const auto copy = fixture().machine.root / "floor.json";
  std::ifstream in(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  const boost::json::value world = boost::json::parse(text);
  for (auto _ : state) {
    {
      std::ofstream out(twin, std::ios::binary | std::ios::trunc);
      out << boost::json::serialize(world);
    }
    std::filesystem::rename(twin, copy);
    std::ifstream back(copy, std::ios::binary);
    auto parsed = boost::json::parse(std::string{std::istreambuf_iterator<char>(back), {}});
    benchmark::DoNotOptimize(parsed);
  }
}

BENCHMARK(BM_WindowChangeThroughWorld)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowChangeFloorWriteAndParse)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  fixture();
  orivane::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double world = reporter.time("BM_WindowChangeThroughWorld");
  const double floor = reporter.time("BM_WindowChangeFloorWriteAndParse");
  if (world > 0 && floor > 0) {
    std::printf("window change and read back: world / floor = %.2fx (goal <= 4x)\n", world / floor);
  }
  benchmark::Shutdown();
  return 0;
}
