// The search on a generated tree of about 300,000 folders (with files among them, which the walk passes over) in
// a simulated world, against the standard tools on the same tree in the same run:
//   (a) building the folder index, against `find` listing the tree's folders (goal: at most 1.0x); `fdfind`,
//       which lists with every core, is printed beside it;
//   (b) a six-letter query typed letter by letter through search_global's body with both indexes built: the
//       95th percentile of one keystroke's latency (goal: at most 50 ms), and the matching of the six queries
//       against `fzf --filter` over the same list of names (goal: at most 0.5x).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/text.hpp"
#include "search/app_index.hpp"
#include "search/global_search.hpp"
#include "search/search_state.hpp"
#include "support/ratio_reporter.hpp"
#include "support/sim_world.hpp"

namespace {

using namespace orivane;

constexpr int top_folders = 60;
constexpr int middle_folders = 49;  // in each top folder
constexpr int leaf_folders = 101;   // in each middle folder: 60 + 2,940 + 296,940 folders in all
constexpr std::string_view typed = "kernel";
constexpr std::array<std::string_view, 20> words{"alpha", "build",  "cache", "docs",   "engine", "forms", "graph",
                                                 "house", "index",  "jobs",  "kernel", "logs",   "media", "notes",
                                                 "orbit", "photos", "query", "repo",   "source", "tools"};

std::string name_for(int i) { return std::string(words[(i * 7) % words.size()]) + "-" + std::to_string(i); }

const search::FolderLister& seam_lister(platform::Files& files) {
  static const search::FolderLister list = [&files](std::string_view folder) { return files.list_names(folder); };
  return list;
}

struct Tree {
  testing::SimWorld world;
  std::filesystem::path drive_folder;
  std::filesystem::path names_file;
  std::unique_ptr<search::SearchState> search;

  Tree() {
    drive_folder = world.host("C:\\");
    const auto corpus = world.host("C:\\Corpus");
    int counter = 0;
    for (int t = 0; t < top_folders; ++t) {
      const auto top = corpus / name_for(counter++);
      for (int m = 0; m < middle_folders; ++m) {
        const auto middle = top / name_for(counter++);
        std::filesystem::create_directories(middle);
        std::ofstream(middle / "readme.txt") << "files are passed over";
        for (int l = 0; l < leaf_folders; ++l) {
          const auto leaf = middle / name_for(counter++);
          std::filesystem::create_directory(leaf);
          if (l % 10 == 0) std::ofstream(leaf / "data.bin") << l;
        }
      }
    }
    search = std::make_unique<search::SearchState>(world.platform(), core::system_clock());
    world.platform().com.init_single_threaded();
    search::build_app_index(*search);
    auto folders = search::build_folder_list(seam_lister(world.platform().files), {"C:\\"}, core::system_clock());
    std::printf("folder index: %zu folders\n", folders.size());
    names_file = world.root() / "names.txt";
    std::ofstream names(names_file);
    for (const auto& folder : folders) names << folder.name << '\n';
    search->with_index([&](search::SearchIndex& index) {
      index.folders = std::move(folders);
      index.folders_built = core::system_clock().steady_now();
    });
  }
};

Tree& tree() {
  static Tree instance;
  return instance;
}

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Runs a standard tool and counts the lines it writes.
std::size_t output_lines(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return 0;
  std::array<char, 1 << 16> buffer{};
  std::size_t lines = 0;
  while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
    lines += static_cast<std::size_t>(std::count(buffer.begin(), buffer.begin() + static_cast<long>(got), '\n'));
  }
  ::pclose(pipe);
  return lines;
}

// Processor time (user and system) per run, beside the wall times: on a shared, loaded machine the wall ratio
// mostly measures the scheduler, while processor time measures the work.
double walk_processor_seconds = 0;
double find_processor_seconds = 0;

double own_processor_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// The processor time of this process's finished children, from the kernel's own record (in USER_HZ ticks,
// 100 a second on Linux).
double children_processor_seconds() {
  std::ifstream stat_file("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat_file)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));  // after the command name, which may hold spaces
  std::string field;
  double ticks = 0;
  for (int index = 3; fields >> field && index <= 17; ++index) {
    if (index >= 16) ticks += std::stod(field);  // cutime and cstime
  }
  return ticks / 100.0;
}

void BM_FolderIndexBuild(benchmark::State& state) {
  auto& files = tree().world.platform().files;
  const double start = own_processor_seconds();
  for (auto _ : state) {
    auto folders = search::build_folder_list(seam_lister(files), {"C:\\"}, core::system_clock());
    if (folders.size() < 290'000) state.SkipWithError("the walk missed folders");
    benchmark::DoNotOptimize(folders);
  }
  walk_processor_seconds = (own_processor_seconds() - start) / static_cast<double>(state.iterations());
}

void BM_FindFolders(benchmark::State& state) {
  const std::string command = "find " + quoted(tree().drive_folder) + " -type d";
  const double start = own_processor_seconds() + children_processor_seconds();
  for (auto _ : state) benchmark::DoNotOptimize(output_lines(command));
  find_processor_seconds =
      (own_processor_seconds() + children_processor_seconds() - start) / static_cast<double>(state.iterations());
}

void BM_FdfindFolders(benchmark::State& state) {
  const std::string command = "fdfind --unrestricted --type d . " + quoted(tree().drive_folder);
  for (auto _ : state) benchmark::DoNotOptimize(output_lines(command));
}

std::vector<std::string> keystrokes() {
  std::vector<std::string> out;
  for (std::size_t length = 1; length <= typed.size(); ++length) out.emplace_back(typed.substr(0, length));
  return out;
}

void BM_MatchKeystrokes(benchmark::State& state) {
  auto& search = *tree().search;
  for (auto _ : state) {
    for (const auto& query : keystrokes()) {
      const std::string text = search::normalize_query(query);
      const auto terms = core::split_white_space(text);
      search.with_index([&](const search::SearchIndex& index) {
        benchmark::DoNotOptimize(search::rank_apps(index.apps, text, terms));
        benchmark::DoNotOptimize(search::rank_folders(index.folders, text, terms));
      });
    }
  }
}

void BM_FzfFilterKeystrokes(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& query : keystrokes()) {
      benchmark::DoNotOptimize(output_lines("fzf --exact --filter=" + query + " < " + quoted(tree().names_file)));
    }
  }
}

struct Percentiles {
  double wall_ms = 0;
  double cpu_ms = 0;  // the process's processor time: what the search costs whatever else the machine runs
};

double p95(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[static_cast<std::size_t>(0.95 * static_cast<double>(samples.size() - 1))];
}

// The 95th percentile of one keystroke's whole search, over 20 typings of the query.
Percentiles keystroke_p95() {
  auto& tree_now = tree();
  std::vector<double> wall;
  std::vector<double> cpu;
  for (int round = 0; round < 20; ++round) {
    for (const auto& query : keystrokes()) {
      const auto start = std::chrono::steady_clock::now();
      const std::clock_t cpu_start = std::clock();
      benchmark::DoNotOptimize(search::search_global_body(*tree_now.search, query, "C:\\data\\icons"));
      cpu.push_back(1000.0 * static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC);
      wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  return {p95(std::move(wall)), p95(std::move(cpu))};
}

BENCHMARK(BM_FolderIndexBuild)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FindFolders)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FdfindFolders)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MatchKeystrokes)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FzfFilterKeystrokes)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  tree();
  orivane::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto ran = [&](const char* ours, const char* theirs) { return reporter.ran(ours) && reporter.ran(theirs); };
  const auto ratio = [&](const char* ours, const char* theirs) { return reporter.time(ours) / reporter.time(theirs); };
  if (ran("BM_FolderIndexBuild", "BM_FindFolders")) {
    std::printf("folder index build / find: %.2fx (goal <= 1.0x)\n", ratio("BM_FolderIndexBuild", "BM_FindFolders"));
    std::printf("folder index build / find in processor time: %.2fx (%.2f s against %.2f s)\n",
                walk_processor_seconds / find_processor_seconds, walk_processor_seconds, find_processor_seconds);
  }
  if (ran("BM_FolderIndexBuild", "BM_FdfindFolders")) {
    std::printf("folder index build / fdfind: %.2fx (fdfind lists on every core)\n",
                ratio("BM_FolderIndexBuild", "BM_FdfindFolders"));
  }
  if (ran("BM_MatchKeystrokes", "BM_FzfFilterKeystrokes")) {
    const auto keystroke = keystroke_p95();
    std::printf("keystroke latency p95: %.1f ms wall, %.1f ms processor time (goal <= 50 ms)\n", keystroke.wall_ms,
                keystroke.cpu_ms);
    std::printf("match / fzf --filter: %.2fx (goal <= 0.5x)\n", ratio("BM_MatchKeystrokes", "BM_FzfFilterKeystrokes"));
  }
  std::fflush(stdout);  // before the tree is removed, which takes a while
  benchmark::Shutdown();
  return 0;
}
