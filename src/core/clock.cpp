/*
 * Backs the process-wide clock with the standard library's clocks, and turns the system time of
 * any given clock into whole Unix units.
 */
#include "core/clock.hpp"

namespace orivane::core {
namespace {

class SystemClock final : public Clock {
 public:
  SystemTime system_now() const override { return std::chrono::system_clock::now(); }
  SteadyTime steady_now() const override { return std::chrono::steady_clock::now(); }

  void wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable_any& wakeup,
                  SteadyTime deadline) const override {
    wakeup.wait_until(lock, deadline);
  }
};

template <typename Unit>
std::uint64_t since_epoch(const Clock& clock) {
  // The cast drops the fraction: 1999 ms counts as 1 second.
  const auto count = std::chrono::duration_cast<Unit>(clock.system_now().time_since_epoch()).count();
  // A negative count made unsigned would wrap to a huge time: -1 would become 2^64 - 1.
  return count < 0 ? 0 : static_cast<std::uint64_t>(count);
}

}  // namespace

const Clock& system_clock() {
  // Built on the first call, which the language makes safe even when several threads arrive
  // together.
  static const SystemClock clock;
  return clock;
}

std::uint64_t unix_milliseconds(const Clock& clock) { return since_epoch<std::chrono::milliseconds>(clock); }

std::uint64_t unix_seconds(const Clock& clock) { return since_epoch<std::chrono::seconds>(clock); }

}  // namespace orivane::core
