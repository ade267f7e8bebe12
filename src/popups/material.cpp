/*
 * Chooses the material from the settings first and asks the registry only when they don't already
 * force "solid", at each such call, so no answer is kept here.
 */
#include "popups/material.hpp"

#include "windows_rules/registry_values.hpp"

namespace orivane::popups {

std::string effective_material(const config::Settings& settings, platform::Registry& registry) {
  if (settings.pie_material == "solid" || settings.reduce_effects) return "solid";
  const auto transparency = windows_rules::read_registry_dword(
      registry, "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", "EnableTransparency");
  if (transparency && *transparency == 0) return "solid";
  return settings.pie_material;
}

}  // namespace orivane::popups
