#pragma once
// How a start finds its role beside another instance, the same on every platform: it claims the instance, else
// hands over to the one holding it. Told that the holder is ending (a quit has begun), it waits for that one to end
// and claims the instance then, so a start made right after a quit starts; nobody listening (the holder has just
// claimed, or has stopped listening at its end) is tried again within the answer's bound.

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

// Fails with `error_code::timeout` when nobody answers within `answer_within`, and with
// `error_code::shutdown_in_progress` when an ending holder has not ended within `end_within`.
core::Result<InstanceRole> find_instance_role(const InstanceSteps& steps, std::chrono::milliseconds answer_within,
                                              std::chrono::milliseconds end_within);

}  // namespace orivane::webshell
