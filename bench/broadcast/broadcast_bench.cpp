// The state broadcast with 2,000 items and 200 fences: all that broadcast_state does on its thread (writing the
// state from AppState into the writer it keeps between broadcasts, then the event message around it, as
// Application::emit_all_json makes it), against serialising the same JSON document with Boost.JSON (the floor:
// the bytes alone, no state). Only the hand-over of the finished message to the main loop is left out.
// Report BuildAndWriteState / SerializeSameDocument as the ratio (goal: at most 2).

#include <benchmark/benchmark.h>

#include <boost/json.hpp>
#include <filesystem>
#include <random>
#include <string>

#include "platform/platform.hpp"
#include "state/app_state.hpp"
#include "state/snapshot/state_snapshot.hpp"
#include "support/ratio_reporter.hpp"
#include "webshell/bridge/protocol.hpp"

namespace orivane {
namespace {

namespace fs = std::filesystem;

constexpr int item_count = 2000;
constexpr int fence_count = 200;

struct Fixture {
  std::unique_ptr<platform::Platform> platform;
  std::unique_ptr<state::AppState> state;
};

Fixture& fixture() {
  static Fixture made = [] {
    const fs::path root =
        fs::temp_directory_path() / ("orivane-bench-broadcast-" + std::to_string(std::random_device{}()));
    fs::create_directories(root / "data");
    Fixture f;
    auto built = platform::make_platform({.sim_root = (root / "world").string()});
    f.platform = std::move(built.value());
    f.state = std::make_unique<state::AppState>(f.platform->files.from_outside((root / "data").string()),
                                                config::Config{}, true);
    f.state->main.with([&](state::MainState& main) {
      static const char* const kinds[] = {"file", "folder", "shortcut", "url"};
      for (int i = 0; i < item_count; ++i) {
        const std::string name = "Item " + std::to_string(i) + ".txt";
        const std::string path = "C:\\Users\\user\\Desktop\\" + name;
        main.items[path] = scanner::DesktopItem{.id = path,
                                                .path = path,
                                                .name = name,
                                                .kind = kinds[i % 4],
                                                .ext = "txt",
                                                .category = "docs",
                                                .icon = std::nullopt};
      }
      auto item = main.items.begin();
      for (int i = 0; i < fence_count; ++i) {
        config::Fence fence;
        fence.id = "fence-" + std::to_string(i);
        fence.title = "Fence " + std::to_string(i);
        for (int k = 0; k < item_count / fence_count; ++k, ++item) fence.items.push_back(item->first);
        main.config.fences.push_back(std::move(fence));
      }
      main.ready = true;
    });
    return f;
  }();
  return made;
}

void BuildAndWriteState(benchmark::State& bench) {
  auto& f = fixture();
  f.state->broadcast.with([&](core::json::Writer& kept) {
    for (auto _ : bench) {
      state::write_state(kept, *f.state, *f.platform);
      benchmark::DoNotOptimize(webshell::bridge::write_event_json("state", kept.text()).size());
    }
  });
}

void SerializeSameDocument(benchmark::State& bench) {
  auto& f = fixture();
  const boost::json::value document = boost::json::parse(state::state_text(*f.state, *f.platform));
  for (auto _ : bench) benchmark::DoNotOptimize(boost::json::serialize(document).size());
}

BENCHMARK(BuildAndWriteState)->Unit(benchmark::kMillisecond);
BENCHMARK(SerializeSameDocument)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orivane

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orivane::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("broadcast_state ratio (build + write / serialise the same document): %.2f\n",
              reporter.time("BuildAndWriteState") / reporter.time("SerializeSameDocument"));
  benchmark::Shutdown();
}
