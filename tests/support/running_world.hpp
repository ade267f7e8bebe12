#pragma once
// Other programs' windows and processes written into a simulated world, as the running-windows tests need them.

#include <boost/json.hpp>
#include <cstdint>
#include <string>

#include "support/sim_world.hpp"

namespace orivane::testing {

struct OtherWindow {
  std::uint64_t handle = 0;
  std::uint32_t pid = 0;
  std::string title;
  std::string class_name = "AppWindow";
  boost::json::object extra = {};  // any further keys of the world's window record
};

// Puts the windows on top of the z-order, the first given topmost.
inline void add_windows(SimWorld& world, const std::vector<OtherWindow>& windows) {
  world.edit([&](boost::json::object& state) {
    auto& table = state["windows"].as_array();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
      boost::json::object record{{"handle", it->handle},
                                 {"parent", 0},
                                 {"owner", 0},
                                 {"class", it->class_name},
                                 {"title", it->title},
                                 {"pid", it->pid},
                                 {"rect", {10, 10, 400, 300}},
                                 {"visible", true},
                                 {"style", 0x10000000},
                                 {"ex_style", 0}};
      for (const auto& [key, value] : it->extra) record[key] = value;
      table.emplace(table.begin(), std::move(record));
    }
  });
}

// Image paths of processes; null for one whose path cannot be read.
inline void set_processes(SimWorld& world, boost::json::object processes) {
  world.edit([&](boost::json::object& state) { state["processes"] = std::move(processes); });
}

}  // namespace orivane::testing
