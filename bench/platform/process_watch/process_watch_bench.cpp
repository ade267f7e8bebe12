// How soon the platform's process watch (ProcessWatch::wait_exit) notices that a watched process was
// killed, against the floor of the kernel telling its parent (kill, then waitpid) in the same run. Prints
// the ratio watch / floor (goal: at most 2, i.e. the watch is event-driven; a polling watch is a
// hundred times slower).

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/platform.hpp"
#include "support/ratio_reporter.hpp"

namespace {

// A child that waits for its end; the parent kills and reaps it.
pid_t start_sleeper() {
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (;;) ::pause();
  }
  return pid;
}

orivane::platform::Platform& platform() {
  static const auto made = orivane::platform::make_platform();
  if (!made) std::abort();
  return **made;
}

void BM_WatchNoticesKill(benchmark::State& state) {
  auto& processes = platform().processes;
  for (auto _ : state) {
    state.PauseTiming();
    const pid_t pid = start_sleeper();
    auto watch = processes.open_process(static_cast<std::uint32_t>(pid));
    if (!watch) state.SkipWithError("cannot watch the child");
    state.ResumeTiming();
    ::kill(pid, SIGKILL);
    if (watch) benchmark::DoNotOptimize((*watch)->wait_exit(std::nullopt));
    state.PauseTiming();
    ::waitpid(pid, nullptr, 0);
    state.ResumeTiming();
  }
}

void BM_FloorKillAndWaitpid(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const pid_t pid = start_sleeper();
    state.ResumeTiming();
    ::kill(pid, SIGKILL);
    benchmark::DoNotOptimize(::waitpid(pid, nullptr, 0));
  }
}

BENCHMARK(BM_WatchNoticesKill)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FloorKillAndWaitpid)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orivane::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double watch = reporter.time("BM_WatchNoticesKill");
  const double floor = reporter.time("BM_FloorKillAndWaitpid");
  if (watch > 0 && floor > 0) {
    std::printf("process watch notices a kill: watch / waitpid = %.2fx (goal <= 2x)\n", watch / floor);
  }
  benchmark::Shutdown();
  return 0;
}
