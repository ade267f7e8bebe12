#pragma once
// What the simulated notification area records for tests to read: "posted_messages": [{"handle", "message",
// "wparam", "lparam"}] every posted message, "copy_data": [{"handle", "kind", "size"}] every copy sent,
// "broadcasts": {"<name>": count} the registered messages broadcast, "remote_overruns": how many answers did not fit
// the memory they were written to.

#include <cstdint>
#include <type_traits>

#include "core/json/record.hpp"

namespace orivane::platform::sim {

struct PostedMessageEntry {
  std::uint64_t handle = 0;
  std::uint32_t message = 0;
  std::uint64_t wparam = 0;
  std::int64_t lparam = 0;
};

struct CopyDataEntry {
  std::uint64_t handle = 0;
  std::uint64_t kind = 0;
  std::uint64_t size = 0;  // bytes
};

const core::json::Record<PostedMessageEntry>& json_record(std::type_identity<PostedMessageEntry>);
const core::json::Record<CopyDataEntry>& json_record(std::type_identity<CopyDataEntry>);

}  // namespace orivane::platform::sim
