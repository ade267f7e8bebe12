#pragma once
// A simulated world arranged as the taskbar tests need it: two monitors side by side, the primary taskbar with
// its notification area on the first and a secondary taskbar on the second, and readers of the windows' state.

#include <boost/json.hpp>
#include <filesystem>
#include <string>

#include "platform/region_data.hpp"
#include "support/sim_world.hpp"
#include "taskbar/taskbars.hpp"

namespace orivane::testing {

inline constexpr std::uint64_t primary_bar = 0x10010;
inline constexpr std::uint64_t secondary_bar = 0x10040;

class TaskbarWorld : public SimWorld {
 public:
  explicit TaskbarWorld(platform::PlatformOptions options = {}) : SimWorld(std::move(options)) {
    edit([](boost::json::object& state) {
      state["monitors"] = boost::json::parse(R"([
        {"device": "\\\\.\\DISPLAY1", "rect": [0, 0, 1920, 1080], "work": [0, 0, 1920, 1032], "dpi": 96, "primary": true},
        {"device": "\\\\.\\DISPLAY2", "rect": [1920, 0, 3200, 1024], "work": [1920, 0, 3200, 984], "dpi": 96}])");
      auto& windows = state["windows"].as_array();
      windows.push_back(window(secondary_bar, 0, "Shell_SecondaryTrayWnd", {1920, 984, 3200, 1024}, true));
      state["appbar_state"] = 2;
    });
  }

  static boost::json::object window(std::uint64_t handle, std::uint64_t parent, const std::string& class_name,
                                    platform::Rect rect, bool visible) {
    return boost::json::object{{"handle", handle},
                               {"parent", parent},
                               {"owner", 0},
                               {"class", class_name},
                               {"title", ""},
                               {"pid", 4120},
                               {"rect", boost::json::array{rect.left, rect.top, rect.right, rect.bottom}},
                               {"visible", visible},
                               {"style", 0x90000000},
                               {"ex_style", 0x88},
                               {"region", nullptr},
                               {"props", boost::json::object{}}};
  }

  platform::WindowInfo info(std::uint64_t handle) { return *platform().windows.info({handle}); }
  std::optional<platform::RegionWords> region_words(std::uint64_t handle) {
    return *platform().windows.region_data({handle});
  }
  std::uint32_t appbar() { return platform().windows.appbar_state(); }

  // Every window change is a rewrite of the state file through a new twin: an unchanged file identity means
  // nothing was written.
  std::filesystem::file_time_type state_stamp() { return std::filesystem::last_write_time(root() / "world.json"); }
  std::string state_text() { return boost::json::serialize(state()); }
};

}  // namespace orivane::testing
