// The fault: a page that stopped reading had every state snapshot kept for it, so the program grew by a
// snapshot per change of the desktop (about a mebibyte with 5,000 items), without bound.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "page_connection.hpp"
#include "running_app.hpp"
#include "support/sim_world.hpp"

namespace orivane {
namespace {

using testing_support::PageConnection;
using testing_support::RunningApp;
using testing_support::TempFolder;

// The program's resident memory in bytes, from /proc/<pid>/status.
std::size_t resident_bytes(const std::string& pid) {
  std::ifstream status("/proc/" + pid + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmRSS:")) return std::stoull(line.substr(6)) * 1024;
  }
  throw std::runtime_error("no VmRSS for process " + pid);
}

// The address sanitizer keeps freed memory aside (a quarantine of 256 MiB) before reusing it, which would
// count as growth here: the program under test reuses it at once, as a build without the sanitizer does.
class NoQuarantine {
 public:
  NoQuarantine() {
    if (const char* options = std::getenv("ASAN_OPTIONS")) m_earlier = options;
    ::setenv("ASAN_OPTIONS", ((m_earlier ? *m_earlier + ":" : "") + "quarantine_size_mb=0").c_str(), 1);
  }
  ~NoQuarantine() {
    if (m_earlier) {
      ::setenv("ASAN_OPTIONS", m_earlier->c_str(), 1);
    } else {
      ::unsetenv("ASAN_OPTIONS");
    }
  }

 private:
  std::optional<std::string> m_earlier;
};

TEST(PageBacklog, AProgramWithAPageThatReadsNothingKeepsItsSizeWhileTheStateChanges) {
  testing::SimWorld sim;
  for (int n = 0; n < 5000; ++n) {
    std::ofstream(sim.host(testing::SimWorld::desktop) / ("document " + std::to_string(n) + ".txt")) << n;
  }
  const TempFolder data;
  const TempFolder scratch;
  const NoQuarantine no_quarantine;
  RunningApp app(sim.root(), data.path(), scratch);
  ASSERT_TRUE(app.open_settings_when_ready()["ok"].as_bool());

  // The overlay's page connects and then reads nothing, while another page changes the state, each change
  // a snapshot of every item broadcast to every page.
  const PageConnection silent(app.port(), app.token(), "overlay-0");
  const boost::json::object theme{{"theme", "minimal"}};
  app.invoke_burst("settings", "set_theme", theme, 20);
  const std::size_t before = resident_bytes(app.pid());
  for (int round = 0; round < 10; ++round) app.invoke_burst("settings", "set_theme", theme, 20);
  // 200 snapshots of about a mebibyte went by.
  EXPECT_LT(resident_bytes(app.pid()), before + (48 << 20));

  app.terminate();
  app.wait_for_line("orivane: exit 0");
}

}  // namespace
}  // namespace orivane
