#pragma once
// Whether starting a program needs consent and whether the user refuses it: "elevation": {"required",
// "declined"}.

#include <type_traits>

#include "core/json/record.hpp"

namespace orivane::platform::sim {

struct ElevationEntry {
  bool required = false;
  bool declined = false;
};

const core::json::Record<ElevationEntry>& json_record(std::type_identity<ElevationEntry>);

}  // namespace orivane::platform::sim
