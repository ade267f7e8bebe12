#include "scanner/fence_fit.hpp"

#include <cmath>

#include "scanner/placement.hpp"

namespace orivane::scanner {
namespace {

// Heights come back from the pages as JSON numbers; half a pixel is the most a round trip may move them.
constexpr double same_height = 0.5;

double fitted_height(const config::Fence& fence, std::uint32_t icon_size) {
  return fence_height(fence.items.size(), icon_size);
}

}  // namespace

bool sized_by_program(const config::Fence& fence, std::uint32_t icon_size) {
  return std::abs(fence.h - fitted_height(fence, icon_size)) < same_height;
}

void refit_changed_fence(const config::Fence& stored, config::Fence& changed, const config::Settings& settings) {
  const std::uint32_t before = icon_size_of(stored, settings);
  const std::uint32_t after = icon_size_of(changed, settings);
  if (before == after || std::abs(changed.h - stored.h) >= same_height || !sized_by_program(stored, before)) return;
  changed.h = fitted_height(changed, after);
}

void refit_to_settings_icon_size(config::Config& config, std::uint32_t before) {
  const std::uint32_t after = config.settings.icon_size;
  if (before == after) return;
  const auto follow = [&](std::vector<config::Fence>& fences) {
    for (auto& fence : fences) {
      const bool own_size = fence.style.icon_size.value_or(0) != 0;
      if (!own_size && sized_by_program(fence, before)) fence.h = fitted_height(fence, after);
    }
  };
  follow(config.fences);
  for (auto& space : config.spaces) follow(space.fences);
}

}  // namespace orivane::scanner
