#pragma once
// Follows values read from the windows (a listing, a state) for the pages: each time the windows may have
// changed, every value is read again, all from one state of the system, and handed on only when it differs
// from the last one read. Between changes the thread sleeps, so an idle system never wakes it, and a page need
// not ask again and again.

#include <boost/json.hpp>
#include <functional>
#include <string>
#include <vector>

#include "core/thread.hpp"
#include "platform/windows.hpp"

namespace orivane::state {

struct WindowFollow {
  std::function<boost::json::value()> read;
  std::function<void(const boost::json::value&)> changed;
};

// The first values are read on the new thread and only kept: a page asks for them when it opens.
core::NamedThread watch_windows(platform::Windows& windows, std::string name, std::vector<WindowFollow> follows);

}  // namespace orivane::state
