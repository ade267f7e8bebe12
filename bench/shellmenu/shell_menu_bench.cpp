// Listing an item's context menu as the page gets it (request line to the host, the host builds and lists the
// menu, the reply read and written as the page's JSON) against the floor: a bare line round trip to the same
// host process (an empty request line and its error reply). Report ListItemMenu / BareLineRoundTrip.

#include <benchmark/benchmark.h>

#include <boost/json.hpp>
#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/platform.hpp"
#include "platform/sim/sim_platform.hpp"
#include "shellmenu/protocol.hpp"
#include "support/ratio_reporter.hpp"

namespace orivane {
namespace {

namespace fs = std::filesystem;

constexpr const char* item = "C:\\Users\\user\\Desktop\\Report.docx";

// A menu the size of Explorer's for a document: a dozen entries, pictures and a lazily filled submenu.
constexpr const char* menus = R"json({"types": {".docx": [
  {"text": "打开(&O)", "verb": "open", "icon": "#3a7bd5"}, {"text": "打印(&P)", "verb": "print"},
  {"text": "打开方式(&H)", "lazy": true, "submenu": [{"text": "记事本", "verb": "a", "icon": "#4f9dde"},
    {"text": "写字板", "verb": "b", "icon": "#de4f9d"}, {"separator": true}, {"text": "选择其他应用(&C)", "verb": "c"}]},
  {"separator": true},
  {"text": "发送到(&N)", "lazy": true, "submenu": [{"text": "桌面快捷方式", "verb": "d", "icon": "#2f7de1"},
    {"text": "压缩(zipped)文件夹", "verb": "e", "icon": "#e1a32f"}]},
  {"separator": true}, {"text": "剪切(&T)\tCtrl+X", "verb": "cut"}, {"text": "复制(&C)\tCtrl+C", "verb": "copy"},
  {"separator": true}, {"text": "创建快捷方式(&S)", "verb": "link"}, {"text": "删除(&D)", "verb": "delete", "icon": "#d9534f"},
  {"text": "重命名(&M)", "verb": "rename"}, {"separator": true}, {"text": "属性(&R)", "verb": "properties"}]}})json";

struct Fixture {
  Fixture() {
    const fs::path root = fs::temp_directory_path() / ("orivane-bench-menus-" + std::to_string(std::random_device{}()));
    fs::create_directories(root);
    platform = platform::make_platform({.sim_root = root.string(), .self_executable = ORIVANE_EXE}).value();
    (void)platform->files.write_file(item, "x");
    (void)platform::sim::world_of(*platform)->update([](boost::json::object& state) -> core::Result<void> {
      state["context_menus"] = boost::json::parse(menus);
      return core::ok();
    });
    auto& processes = platform->processes;
    host =
        processes.spawn_self({"--shell-menu-host", std::to_string(processes.own_process_id()), "C:\\bench\\menu-icons"})
            .value();
  }

  std::string exchange(const std::string& line) {
    (void)host->write_line(line);
    auto reply = host->read_line(std::chrono::seconds(10));
    return reply && *reply ? **reply : std::string();
  }

  std::unique_ptr<platform::Platform> platform;
  std::unique_ptr<platform::ChildProcess> host;
};

Fixture& fixture() {
  static Fixture made;
  return made;
}

void BM_ListItemMenu(benchmark::State& state) {
  auto& f = fixture();
  const std::string request = shellmenu::write_request(shellmenu::ItemsRequest{item, false});
  for (auto _ : state) {
    const auto reply = shellmenu::read_response(f.exchange(request));
    if (!reply || !reply->ok || reply->items.empty()) state.SkipWithError("no menu");
    std::string page;
    shellmenu::write_menu_items(reply->items, page);
    benchmark::DoNotOptimize(page);
  }
}

void BM_BareLineRoundTrip(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    const auto reply = f.exchange("");
    if (reply.empty()) state.SkipWithError("no reply");
    benchmark::DoNotOptimize(reply);
  }
}

BENCHMARK(BM_ListItemMenu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareLineRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orivane

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orivane::fixture();
  orivane::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double work = reporter.time("BM_ListItemMenu");
  const double floor = reporter.time("BM_BareLineRoundTrip");
  if (work > 0 && floor > 0) {
    std::printf("list an item's menu: listing / bare line round trip = %.2fx (goal <= 3x)\n", work / floor);
  }
  benchmark::Shutdown();
  return 0;
}
