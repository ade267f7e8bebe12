#pragma once
// Builds the platform of the real Windows system.

#include <memory>

#include "core/result.hpp"
#include "platform/platform.hpp"

namespace orivane::platform::win32 {

core::Result<std::unique_ptr<Platform>> make_win32_platform(const PlatformOptions& options);

}  // namespace orivane::platform::win32
