#include <condition_variable>
#include <mutex>

#include "platform/windows.hpp"

namespace orivane::platform {
namespace {

// For a system that cannot tell when its windows change: every second counts as a change.
class PeriodicWindowChanges final : public WindowChanges {
 public:
  bool wait(std::stop_token stop) override {
    std::unique_lock guard(m_lock);
    return !m_wake.wait_for(guard, stop, std::chrono::seconds(1), [] { return false; }) && !stop.stop_requested();
  }

 private:
  std::mutex m_lock;
  std::condition_variable_any m_wake;
};

}  // namespace

std::unique_ptr<WindowChanges> Windows::watch_changes() { return std::make_unique<PeriodicWindowChanges>(); }

}  // namespace orivane::platform
