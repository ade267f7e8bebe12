// Listing a folder of 10,000 entries through the platform seam, against the floor of a bare readdir + lstat loop
// over the same folder. Prints the ratio seam / floor (goal: at most 1.5).

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/platform.hpp"
#include "support/ratio_reporter.hpp"
#include "support/temp_machine.hpp"

namespace {

// Both benchmarks read one folder that is built once and shared: the seam asks for it by its
// Windows path, the bare loop by the host path behind it. main builds it before any benchmark
// runs, so neither time includes creating the files, then looks both times up by benchmark name.
constexpr int entry_count = 10000;
constexpr const char* folder = "C:\\Users\\user\\Desktop\\Many";

struct Fixture {
  orivane::bench::TempMachine machine;
  // Must lead to the same folder as the Windows path above, with drive C: at drives/c under the
  // machine's root. It is declared after machine because its initializer reads machine.root.
  std::filesystem::path host_folder = machine.root / "drives/c/Users/user/Desktop/Many";

  Fixture() {
    std::filesystem::create_directories(host_folder);
    for (int i = 0; i < entry_count; ++i) {
      std::ofstream(host_folder / ("Item number " + std::to_string(i) + ".txt")) << i;
    }
  }
};

Fixture& fixture() {
  static Fixture instance;
  return instance;
}

void BM_ListThroughSeam(benchmark::State& state) {
  auto& files = fixture().machine.platform->files;
  for (auto _ : state) {
    auto entries = files.list(folder);
    // The size check keeps a short listing from passing as a fast one.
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
      // readdir also yields "." and "..", so a full folder counts 10,002 here against the seam's
      // 10,000.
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
