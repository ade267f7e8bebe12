#include "webshell/services/later_start.hpp"

#include <thread>

#include "platform/types.hpp"

namespace orivane::webshell {
namespace {

using Clock = std::chrono::steady_clock;
using platform::InstanceReply;

constexpr auto poll_interval = std::chrono::milliseconds(50);

std::chrono::milliseconds left_until(Clock::time_point deadline) {
  return std::max(std::chrono::milliseconds(0), std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()));
}

// What the start waits for, by what it heard last; each has its own bound from the moment it was first heard.
struct Wait {
  InstanceReply heard = InstanceReply::not_listening;
  Clock::time_point deadline;
};

core::Error out_of_time(InstanceReply heard) {
  switch (heard) {
    case InstanceReply::starting:
      return {platform::error_code::timeout, "single instance: the running instance is still starting"};
    case InstanceReply::ending:
      return {platform::error_code::shutdown_in_progress,
              "single instance: the running instance is quitting but has not ended in time"};
    case InstanceReply::taken:
    case InstanceReply::not_listening:
      break;
  }
  return {platform::error_code::timeout, "single instance: the running instance did not answer in time"};
}

std::chrono::milliseconds bound_of(InstanceReply heard, const InstanceBounds& bounds) {
  if (heard == InstanceReply::starting) return bounds.start;
  return heard == InstanceReply::ending ? bounds.end : bounds.answer;
}

}  // namespace

core::Result<InstanceRole> find_instance_role(const InstanceSteps& steps, const InstanceBounds& bounds) {
  Wait wait{InstanceReply::not_listening, Clock::now() + bounds.answer};
  for (;;) {
    const auto claimed = steps.claim();
    if (!claimed) return claimed.error();
    if (*claimed) return InstanceRole::first;
    // A holder that is starting or ending answers at once; one that runs may take up to the answer's bound.
    const auto within = wait.heard == InstanceReply::not_listening ? left_until(wait.deadline) : bounds.answer;
    const auto reply = steps.send(within);
    if (!reply) return reply.error();
    if (*reply == InstanceReply::taken) return InstanceRole::handed_over;
    if (*reply != InstanceReply::not_listening && *reply != wait.heard) {
      wait = {*reply, Clock::now() + bound_of(*reply, bounds)};
    }
    if (Clock::now() >= wait.deadline) return out_of_time(wait.heard);
    std::this_thread::sleep_for(poll_interval);
  }
}

}  // namespace orivane::webshell
