#include "webshell/services/later_start.hpp"

#include <thread>

#include "platform/types.hpp"

namespace orivane::webshell {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto poll_interval = std::chrono::milliseconds(50);

std::chrono::milliseconds left_until(Clock::time_point deadline) {
  return std::max(std::chrono::milliseconds(0), std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()));
}

// The holder quits: its end frees the instance.
core::Result<InstanceRole> claim_once_ended(const InstanceSteps& steps, std::chrono::milliseconds end_within) {
  const auto deadline = Clock::now() + end_within;
  for (;;) {
    const auto claimed = steps.claim();
    if (!claimed) return claimed.error();
    if (*claimed) return InstanceRole::first;
    if (Clock::now() >= deadline) {
      return core::Error{platform::error_code::shutdown_in_progress,
                         "single instance: the running instance is quitting but has not ended in time"};
    }
    std::this_thread::sleep_for(poll_interval);
  }
}

}  // namespace

core::Result<InstanceRole> find_instance_role(const InstanceSteps& steps, std::chrono::milliseconds answer_within,
                                              std::chrono::milliseconds end_within) {
  const auto deadline = Clock::now() + answer_within;
  for (;;) {
    const auto claimed = steps.claim();
    if (!claimed) return claimed.error();
    if (*claimed) return InstanceRole::first;
    const auto reply = steps.send(left_until(deadline));
    if (!reply) return reply.error();
    if (*reply == platform::InstanceReply::taken) return InstanceRole::handed_over;
    if (*reply == platform::InstanceReply::ending) return claim_once_ended(steps, end_within);
    if (Clock::now() >= deadline) {
      return core::Error{platform::error_code::timeout, "single instance: the running instance did not answer in time"};
    }
    std::this_thread::sleep_for(poll_interval);
  }
}

}  // namespace orivane::webshell
