/*
 * Fills a simulated machine with enough windows, processes and files to give the program's workers
 * something to do, then sends bursts of calls from three pages. The world must be filled before
 * the program starts, and the bursts need it running.
 */
#include "busy_world.hpp"

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "support/running_world.hpp"

namespace orivane::testing_support {

void make_busy_world(testing::SimWorld& sim) {
  std::vector<testing::OtherWindow> windows;
  boost::json::object processes;
  for (std::uint32_t n = 0; n < 12; ++n) {
    const std::string exe = "C:\\Apps\\App" + std::to_string(n) + ".exe";
    sim.put(exe, "MZ");
    // Process and window share the number: for n = 3, process 703 runs App3.exe and Window 3 names
    // 703 as its process.
    processes[std::to_string(700 + n)] = exe;
    windows.push_back({0x500 + n, 700 + n, "Window " + std::to_string(n)});
  }
  testing::set_processes(sim, std::move(processes));
  testing::add_windows(sim, windows);
  for (int n = 0; n < 40; ++n) sim.put("C:\\Users\\user\\Desktop\\plan " + std::to_string(n) + ".txt", "x");
  sim.edit([](boost::json::object& state) {
    auto& version = state["registry"].as_object()["HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"];
    if (!version.is_object()) version = boost::json::object{};
    version.as_object()["CurrentBuildNumber"] = boost::json::object{{"type", "REG_SZ"}, {"data", "22631"}};
    auto& all = state["windows"].as_array();
    // Erasing shifts the later elements and invalidates iterators, so the loop goes on from what
    // erase returns and asks for end() anew each time.
    for (auto it = all.begin(); it != all.end();) {
      it = it->at("class").as_string() == "ToolbarWindow32" ? all.erase(it) : it + 1;
    }
  });
}

void keep_pages_busy(RunningApp& app, int burst) {
  // All three pages must be up before the first call, so that the bursts overlap. The search looks
  // for plan, which is in the name of all forty files on the Desktop.
  for (const char* label : {"overlay-0", "switcher", "pie"})
    app.wait_for_line("orivane: page " + std::string(label) + " ");
  app.call_without_waiting("overlay-0", "get_tray_dock", {}, burst);
  app.call_without_waiting("switcher", "list_running_windows", {}, burst);
  app.call_without_waiting("pie", "search_global", {{"query", "plan"}}, burst);
}

}  // namespace orivane::testing_support
