// Listing a folder of 10,000 entries through the platform seam, against the floor of a bare readdir + lstat loop
// over the same folder. Prints the ratio seam / floor (goal: at most 1.5).

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/platform.hpp"
#include "support/ratio_reporter.hpp"

namespace {

constexpr int entry_count = 10000;
constexpr const char* folder = "C:\\Users\\user\\Desktop\\Many";

struct Fixture {
  std::filesystem::path root;
  std::filesystem::path host_folder;
  std::unique_ptr<orivane::platform::Platform> platform;

  Fixture() {
    root = std::filesystem::temp_directory_path() /
           ("orivane-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    auto built = orivane::platform::make_platform({.sim_root = root.string()});
    if (!built) throw std::runtime_error(built.error().message);
    platform = std::move(*built);
    host_folder = root / "drives/c/Users/user/Desktop/Many";
    std::filesystem::create_directories(host_folder);
    for (int i = 0; i < entry_count; ++i) {
      std::ofstream(host_folder / ("Item number " + std::to_string(i) + ".txt")) << i;
    }
  }
  ~Fixture() {
    platform.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

Fixture& fixture() {
  static Fixture instance;
  return instance;
}

void BM_ListThroughSeam(benchmark::State& state) {
  auto& files = fixture().platform->files;
  for (auto _ : state) {
    auto entries = files.list(folder);
    if (!entries || entries->size() != entry_count) state.SkipWithError("listing failed");
    benchmark::DoNotOptimize(entries);
  }
}

void BM_ListFloorReaddirLstat(benchmark::State& state) {
  const std::string host = fixture().host_folder.string();
  for (auto _ : state) {
    DIR* dir = ::opendir(host.c_str());
    std::size_t count = 0;
    struct stat info {};
    while (const dirent* entry = ::readdir(dir)) {
      const std::string path = host + "/" + entry->d_name;
      if (::lstat(path.c_str(), &info) == 0) ++count;
    }
    ::closedir(dir);
    benchmark::DoNotOptimize(count);
  }
}

BENCHMARK(BM_ListThroughSeam)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFloorReaddirLstat)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  fixture();
  orivane::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double seam = reporter.time("BM_ListThroughSeam");
  const double floor = reporter.time("BM_ListFloorReaddirLstat");
  if (seam > 0 && floor > 0) std::printf("list 10000 entries: seam / floor = %.2fx (goal <= 1.5x)\n", seam / floor);
  benchmark::Shutdown();
  return 0;
}
