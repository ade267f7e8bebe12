#include "running/running_watch.hpp"

#include "running/collect.hpp"

namespace orivane::running {

state::WindowFollow running_windows_follow(const state::Desktop& desktop) {
  return {// A listing that fails is passed over: the pages keep the last one and the next change lists again.
          [desktop] {
            auto listing = running_windows_value(desktop.platform, desktop.state.icons_dir);
            return listing ? std::move(*listing) : boost::json::value(nullptr);
          },
          [desktop](const boost::json::value& listing) {
            if (!listing.is_null()) desktop.app.emit_all("running-windows", listing);
          }};
}

}  // namespace orivane::running
