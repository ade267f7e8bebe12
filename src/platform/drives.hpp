#pragma once
// Drives: the drive letters the machine has, what kind each is, and its space.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace orivane::platform {

enum class DriveKind { fixed, removable, optical, network, other };

struct DriveInfo {
  std::string root;  // "C:\"
  DriveKind kind = DriveKind::other;
  std::string label;
};

struct DriveSpace {
  std::uint64_t total = 0;
  std::uint64_t free = 0;  // available to the current user
};

class Drives {
 public:
  virtual ~Drives() = default;
  // Every drive letter in use, in letter order; callers keep the fixed and removable ones.
  virtual std::vector<DriveInfo> list() = 0;
  virtual core::Result<DriveSpace> space(std::string_view root) = 0;
};

}  // namespace orivane::platform
