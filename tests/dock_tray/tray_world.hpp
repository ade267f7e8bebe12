#pragma once
// A simulated world holding the demo machine's notification area (Explorer's toolbars with a few icons, the
// overflow area and the system buttons), with helpers to change its icons and read what was posted to them.

#include <boost/json.hpp>
#include <string>

#include "demo_tray.hpp"
#include "support/sim_world.hpp"

namespace orivane::testing {

inline constexpr std::uint64_t tray_toolbar = 0x10013;
inline constexpr std::uint64_t overflow_toolbar = 0x10041;

class TrayWorld : public SimWorld {
 public:
  TrayWorld() {
    if (!demo::add_demo_tray(world())) throw std::runtime_error("cannot add the demo tray");
  }

  // An icon without picture on a toolbar (none: it reaches the tray host instead).
  static boost::json::object icon(std::uint64_t toolbar, std::uint64_t owner, std::uint32_t id,
                                  const std::string& tip) {
    return boost::json::object{{"toolbar", toolbar}, {"owner", owner}, {"id", id},       {"callback", 0x8001},
                               {"version", 4},       {"tip", tip},     {"icon", nullptr}};
  }

  void set_icons(boost::json::array icons) {
    edit([&](boost::json::object& state) { state["tray_icons"] = std::move(icons); });
  }

  void add_owner(std::uint64_t handle, std::int64_t pid) {
    edit([&](boost::json::object& state) {
      state["windows"].as_array().push_back(boost::json::object{{"handle", handle},
                                                                {"parent", 0},
                                                                {"class", "OwnerWindow"},
                                                                {"title", ""},
                                                                {"pid", pid},
                                                                {"rect", {0, 0, 0, 0}},
                                                                {"visible", false}});
    });
  }

  void set_build(const std::string& build) {
    edit([&](boost::json::object& state) {
      state["registry"]
          .as_object()["HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"]
          .as_object()["CurrentBuildNumber"] = boost::json::object{{"type", "REG_SZ"}, {"data", build}};
    });
  }

  // Removes Explorer's notification toolbars, as on Windows 11.
  void remove_toolbars() {
    edit([](boost::json::object& state) {
      auto& windows = state["windows"].as_array();
      for (auto it = windows.begin(); it != windows.end();) {
        const auto class_name = it->as_object().at("class").as_string();
        it = class_name == "ToolbarWindow32" ? windows.erase(it) : it + 1;
      }
    });
  }

  boost::json::array posted() {
    const auto state = this->state();
    const auto* posted = state.if_contains("posted_messages");
    return posted != nullptr ? posted->as_array() : boost::json::array{};
  }
};

}  // namespace orivane::testing
