/*
 * Ends the program by one of two routes, a signal or a request to its control page, and searches
 * the simulated world's state for a window of a given class.
 */
#include "quitting.hpp"

#include <algorithm>
#include <boost/system/system_error.hpp>

namespace orivane::testing_support {

void quit_by(RunningApp& app, QuitBy quit) {
  if (quit == QuitBy::termination_signal) {
    app.terminate();
    return;
  }
  try {
    app.post_control("/shell/tray/menu?id=quit");
  } catch (const boost::system::system_error&) {
    // The program may end before its answer reaches the control page.
  }
}

bool has_window_of_class(testing::SimWorld& sim, std::string_view class_name) {
  // The state is kept in a local because `windows` refers into it for the whole search.
  const auto state = sim.state();
  const auto& windows = state.at("windows").as_array();
  return std::any_of(windows.begin(), windows.end(),
                     [&](const auto& window) { return window.at("class").as_string() == class_name; });
}

}  // namespace orivane::testing_support
