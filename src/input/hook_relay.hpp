#pragma once
// The hook relay: a windowless child of the program that holds a low-level keyboard hook which passes every key
// untouched, for exactly as long as its parent lives.

#include <cstdint>

#include "platform/platform.hpp"

namespace orivane::input {

// 0 once the parent has ended; 1 when the parent cannot be watched or the hook cannot be installed.
int run_hook_relay(platform::Platform& platform, std::uint32_t parent_id);

}  // namespace orivane::input
