#pragma once
// The system's request that this process end, on the simulated world's host: SIGTERM or SIGINT.

#include <functional>
#include <memory>

#include "core/result.hpp"
#include "platform/processes.hpp"

namespace orivane::platform::sim {

core::Result<std::unique_ptr<EndRequestWatch>> watch_end_signals(std::function<void()> on_end);

}  // namespace orivane::platform::sim
