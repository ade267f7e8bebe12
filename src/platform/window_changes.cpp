#include <condition_variable>
#include <mutex>

#include "core/stop.hpp"
#include "platform/windows.hpp"

namespace orivane::platform {
namespace {

// For a system that cannot tell when its windows change: every second counts as a change.
class PeriodicWindowChanges final : public WindowChanges {
 public:
  bool wait(core::StopToken stop) override {
    const core::StopCallback wake(stop, [this] {
      std::lock_guard guard(m_lock);
      m_wake.notify_all();
    });
    std::unique_lock guard(m_lock);
    return !m_wake.wait_for(guard, std::chrono::seconds(1), [&] { return stop.stop_requested(); });
  }

 private:
  std::mutex m_lock;
  std::condition_variable_any m_wake;
};

}  // namespace

std::unique_ptr<WindowChanges> Windows::watch_changes() { return std::make_unique<PeriodicWindowChanges>(); }

}  // namespace orivane::platform
