#pragma once
// Small simulated worlds for the search tests: folders and files on drive C: (and more drives), and a search
// state whose threads a test starts itself or runs at once.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/manual_clock.hpp"
#include "core/stop.hpp"
#include "search/search_state.hpp"
#include "support/sim_world.hpp"

namespace orivane::testing {

// Creates the host folders of Windows paths on drive C:.
inline void make_folders(SimWorld& world, const std::vector<std::string>& paths) {
  for (const auto& path : paths) std::filesystem::create_directories(world.host(path));
}

// A thread starter that keeps each body for the test to run when it chooses, so a walk can be "running".
struct HeldThreads {
  std::vector<std::function<void(core::StopToken)>> bodies;
  int starts = 0;

  search::ThreadStarter starter() {
    return [this](std::string, std::function<void(core::StopToken)> body) {
      ++starts;
      bodies.push_back(std::move(body));
      return core::NamedThread();
    };
  }
  // Runs every held body to its end.
  void run_all() {
    auto pending = std::move(bodies);
    bodies.clear();
    for (auto& body : pending) body(core::StopToken());
  }
};

}  // namespace orivane::testing
