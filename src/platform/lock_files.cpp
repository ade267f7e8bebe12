#include "platform/lock_files.hpp"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "platform/types.hpp"

namespace orivane::platform {

core::Result<std::unique_ptr<HeldLock>> LockFiles::hold(std::string_view path, const core::Clock& clock,
                                                        std::chrono::milliseconds patience) {
  constexpr std::chrono::milliseconds retry_interval{100};
  const core::SteadyTime deadline = clock.steady_now() + patience;
  std::mutex mutex;
  std::condition_variable_any never_woken;
  std::unique_lock lock(mutex);
  for (;;) {
    auto held = try_hold(path);
    if (held || held.error().code != error_code::sharing_violation) return held;
    const core::SteadyTime now = clock.steady_now();
    if (now >= deadline) return held;
    clock.wait_until(lock, never_woken, std::min(deadline, now + retry_interval));
  }
}

}  // namespace orivane::platform
