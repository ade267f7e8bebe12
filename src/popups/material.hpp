#pragma once
// The material a pop-up draws with: the pie's material setting, unless the user asked for fewer effects or
// switched Windows' transparency effects off.

#include <string>

#include "config/records.hpp"
#include "platform/registry.hpp"

namespace orivane::popups {

// "solid" for a solid setting, with reduceEffects on, or when Windows' "EnableTransparency" reads 0; otherwise
// the setting as it stands (a missing value keeps it).
std::string effective_material(const config::Settings& settings, platform::Registry& registry);

}  // namespace orivane::popups
