#pragma once
// Directory watching: change events of the entries directly in watched folders (never recursive), delivered on
// the watcher's own thread.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace orivane::platform {

enum class WatchChange { created, removed, modified, renamed_from, renamed_to, lost_events };

struct WatchEvent {
  WatchChange change = WatchChange::modified;
  std::string path;  // the changed entry, or the watched folder itself
};

class DirectoryWatcher {
 public:
  // Stops the watcher (see stop()).
  virtual ~DirectoryWatcher() = default;
  // Watches the direct entries of a folder (or a single file); fails for a path that is neither.
  virtual core::Result<void> watch(std::string_view path) = 0;
  virtual core::Result<void> unwatch(std::string_view path) = 0;
  // Ends event delivery and joins the watcher's thread; never call it from the event handler.
  virtual void stop() = 0;
};

class Watch {
 public:
  virtual ~Watch() = default;
  virtual core::Result<std::unique_ptr<DirectoryWatcher>> make_watcher(
      std::function<void(const WatchEvent&)> on_event) = 0;
};

}  // namespace orivane::platform
