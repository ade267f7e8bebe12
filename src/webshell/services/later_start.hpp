#pragma once
// How a start finds its role beside another instance, the same on every platform: it claims the instance, else
// hands over to the one holding it. Told that the holder is still starting, it asks again until the holder runs;
// told that it is ending (a quit has begun), it waits for that one to end. Every claim that fails on the way is
// followed by a hand-over, so a start that loses the claim to another later start hands over to that one instead of
// waiting for an end that does not come. Nobody listening (the holder has just claimed, or has stopped listening at
// its end) is tried again within the bound of what the start last heard.

#include <chrono>
#include <functional>

#include "core/result.hpp"
#include "platform/session_instance.hpp"
#include "webshell/services/second_start.hpp"

namespace orivane::webshell {

struct InstanceSteps {
  // True once this start holds the instance (and listens).
  std::function<core::Result<bool>()> claim;
  // Hands over to the holder, waiting at most `within` for its answer.
  std::function<core::Result<platform::InstanceReply>(std::chrono::milliseconds within)> send;
};

// How long a later start waits for each thing it may hear from the holder.
struct InstanceBounds {
  std::chrono::milliseconds answer;  // for an answer at all, and for a holder that runs to take the hand-over
  std::chrono::milliseconds start;   // for a holder that is still starting to run
  std::chrono::milliseconds end;     // for a holder that is ending to end
};

// Fails with `error_code::timeout` when nobody answers within `bounds.answer` or a holder is still starting after
// `bounds.start`, and with `error_code::shutdown_in_progress` when an ending holder has not ended within `bounds.end`.
core::Result<InstanceRole> find_instance_role(const InstanceSteps& steps, const InstanceBounds& bounds);

}  // namespace orivane::webshell
