#include "state/window_watch.hpp"

#include <memory>
#include <utility>

#include "core/stop.hpp"

namespace orivane::state {

core::NamedThread watch_windows(platform::Windows& windows, std::string name, std::vector<WindowFollow> follows) {
  // Made before the first read, so a change made while it reads still wakes the thread.
  std::shared_ptr<platform::WindowChanges> changes = windows.watch_changes();
  return core::NamedThread(std::move(name), [&windows, changes, follows = std::move(follows)](core::StopToken stop) {
    // Each read asks many questions about the windows: all of one state, the system checked once.
    const auto read_all = [&windows, &follows] {
      const auto held = windows.hold_one_state();
      std::vector<boost::json::value> values;
      for (const auto& follow : follows) values.push_back(follow.read());
      return values;
    };
    auto last = read_all();
    while (changes->wait(stop)) {
      auto now = read_all();
      for (std::size_t i = 0; i < follows.size(); ++i) {
        if (now[i] != last[i]) follows[i].changed(now[i]);
      }
      last = std::move(now);
    }
  });
}

}  // namespace orivane::state
