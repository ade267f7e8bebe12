// One pass of the system monitor over this machine's /proc and /sys, the process scan and the payload
// included, against the floor of reading the same files bare (no parsing, sorting or JSON) in the same run.
// Prints the ratio sampler / floor (goal: at most 2).

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sim/sim_system_load.hpp"
#include "support/ratio_reporter.hpp"
#include "sysmon/sampler.hpp"

namespace {

// The Linux stand-in on this machine's /proc and /sys; no simulated world, so no graphics device.
orivane::platform::SystemLoad& system_load() {
  static const auto load = orivane::platform::sim::make_sim_system_load(nullptr, {});
  return *load;
}

std::size_t read_bare(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char buffer[65536];
  std::size_t total = 0;
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) total += static_cast<std::size_t>(got);
  ::close(fd);
  return total;
}

bool all_digits(const char* name) {
  if (*name == '\0') return false;
  for (; *name != '\0'; ++name) {
    if (*name < '0' || *name > '9') return false;
  }
  return true;
}

// The per-tick files the sampler reads, found once as it finds them at its set-up.
std::vector<std::string> tick_files() {
  std::vector<std::string> files = {"/proc/stat", "/proc/meminfo"};
  for (const auto& folder : {std::string("/sys/devices/system/cpu"), std::string("/sys/class/thermal")}) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("thermal_zone")) files.push_back(entry.path().string() + "/temp");
      if (name.size() > 3 && name.starts_with("cpu") && all_digits(name.c_str() + 3)) {
        const std::string current = entry.path().string() + "/cpufreq/scaling_cur_freq";
        if (::access(current.c_str(), R_OK) == 0) files.push_back(current);
      }
    }
  }
  return files;
}

void BM_SamplerTick(benchmark::State& state) {
  orivane::sysmon::Sampler sampler(system_load());
  auto now = std::chrono::steady_clock::now();
  (void)sampler.sample(orivane::sysmon::TaskList::shown, now);  // the set-up is not part of a tick
  for (auto _ : state) {
    now += std::chrono::seconds{2};  // every tick scans the processes
    auto payload = orivane::sysmon::sample_payload(sampler.sample(orivane::sysmon::TaskList::shown, now));
    benchmark::DoNotOptimize(payload);
  }
}

void BM_BareReads(benchmark::State& state) {
  const auto files = tick_files();
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const auto& file : files) bytes += read_bare(file);
    DIR* dir = ::opendir("/proc");
    while (const dirent* entry = ::readdir(dir)) {
      if (!all_digits(entry->d_name)) continue;
      const std::string folder = std::string("/proc/") + entry->d_name;
      bytes += read_bare(folder + "/statm");
      char target[PATH_MAX];
      if (::readlink((folder + "/exe").c_str(), target, sizeof target) <= 0) bytes += read_bare(folder + "/comm");
    }
    ::closedir(dir);
    benchmark::DoNotOptimize(bytes);
  }
}

BENCHMARK(BM_SamplerTick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReads)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orivane::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double sampler = reporter.time("BM_SamplerTick");
  const double floor = reporter.time("BM_BareReads");
  if (sampler > 0 && floor > 0) {
    std::printf("sysmon tick with process scan: sampler / bare reads = %.2fx (goal <= 2x)\n", sampler / floor);
  }
  benchmark::Shutdown();
  return 0;
}
