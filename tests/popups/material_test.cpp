/*
 * Each case sets the chosen material, the user's reduce-effects switch and the Windows
 * transparency value, then checks that either one asking for fewer effects turns the material
 * solid.
 */
#include "popups/material.hpp"

#include <gtest/gtest.h>

#include "support/sim_world.hpp"

namespace orivane::popups {
namespace {

TEST(EffectiveMaterial, SolidWhenTheUserOrWindowsAsksForFewerEffects) {
  struct Case {
    std::string material;
    bool reduce_effects;
    std::optional<std::int64_t> transparency;  // Windows' setting; none when the value is missing
    std::string expected;
  };
  const Case cases[] = {
      {"liquid", false, std::nullopt, "liquid"},
      {"frost", false, 1, "frost"},
      {"liquid", false, 0, "solid"},
      {"liquid", true, 1, "solid"},
      {"solid", false, 1, "solid"},
  };
  for (const auto& c : cases) {
    // A fresh world for each case keeps one case's registry value from reaching the next.
    testing::SimWorld world;
    // This tests presence, not the number: a 0 is still written, and only the missing value skips
    // the edit.
    if (c.transparency) {
      world.edit([&](boost::json::object& s) {
        s["registry"].as_object()["HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"] = {
            {"EnableTransparency", {{"type", "REG_DWORD"}, {"data", *c.transparency}}}};
      });
    }
    config::Settings settings;
    settings.pie_material = c.material;
    settings.reduce_effects = c.reduce_effects;
    EXPECT_EQ(effective_material(settings, world.platform().registry), c.expected) << c.material;
  }
}

}  // namespace
}  // namespace orivane::popups
