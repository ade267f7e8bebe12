#pragma once
// A failure the world injects into an operation: "failures": {"<operation>": {"code", "message", "after", "hang"}};
// the Applications folder's listing fails after `after` items. A call that `hang`s never returns, as one on a
// disconnected network drive or into a hung shell extension may.

#include <cstdint>
#include <string>
#include <type_traits>

#include "core/json/record.hpp"
#include "core/result.hpp"
#include "platform/types.hpp"

namespace orivane::platform::sim {

struct FailureEntry {
  std::int32_t code = error_code::access_denied;
  std::string message;
  std::uint32_t after = 0;
  bool hang = false;

  core::Error error() const { return {code, message}; }
};

const core::json::Record<FailureEntry>& json_record(std::type_identity<FailureEntry>);

}  // namespace orivane::platform::sim
