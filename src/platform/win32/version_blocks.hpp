#pragma once
// Reading the version texts of an executable out of the block tree that GetFileVersionInfoW gives: the
// translation list and every string table, also those the list does not name.

#include <cstdint>
#include <optional>
#include <span>

#include "platform/shell.hpp"

namespace orivane::platform::win32 {

// None when the bytes do not hold a version block tree; a block that runs past its parent ends the reading
// of that parent.
std::optional<VersionResource> read_version_blocks(std::span<const std::uint8_t> bytes);

}  // namespace orivane::platform::win32
