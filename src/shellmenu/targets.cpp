/*
 * Finds what a right click was aimed at and where on the screen it happened. An item or pin id
 * becomes a path, with a mark for pins so that the caller knows to follow a shortcut. Page
 * coordinates become physical ones by scaling, rounding and adding the window's corner, with
 * limits at each step so that no input overflows.
 */
#include "shellmenu/targets.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/text.hpp"

namespace orivane::shellmenu {
namespace {

std::int64_t scaled(double value, double scale) {
  const double product = value * scale;
  // NaN gives 0 and an infinity gives the nearest 32-bit limit. At scale 1.25 a value of 10 gives
  // 12.5 and so 13, and -10 gives -13.
  if (!std::isfinite(product))
    return std::isnan(product)
               ? 0
               : (product > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min());
  const double rounded = std::round(product);  // halves away from zero
  // Limited before the cast, as converting a double that does not fit the integer type is
  // undefined.
  return static_cast<std::int64_t>(
      std::clamp<double>(rounded, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int32_t clamped_sum(std::int32_t origin, std::int64_t offset) {
  // Added in 64 bits, where two 32-bit values cannot overflow: 2147483647 plus 10 stays at
  // 2147483647.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{origin} + offset,
                                                            std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

core::Result<MenuTarget> resolve_menu_target(const scanner::ItemMap& items, const std::vector<config::Pin>& pins,
                                             const std::optional<std::string>& item_id,
                                             const std::optional<std::string>& pin_id) {
  // The item id wins when both are given, and an unknown one is an error without a look at the
  // pin.
  if (item_id) {
    const auto found = items.find(*item_id);
    if (found == items.end()) return core::user_error(std::string(item_gone_text));
    return MenuTarget{found->second.path, false};
  }
  if (pin_id) {
    const auto found =
        std::find_if(pins.begin(), pins.end(), [&](const config::Pin& pin) { return pin.id == *pin_id; });
    if (found == pins.end()) return core::user_error(std::string(pin_gone_text));
    return MenuTarget{found->target, true};
  }
  return core::user_error(std::string(no_target_text));
}

std::string follow_pin_shortcut(platform::Shell& shell, platform::Files& files, const std::string& target) {
  // The length test comes first, because the subtraction would wrap on a shorter text. "Mail.LNK"
  // counts as a shortcut too.
  if (target.size() < 4 ||
      !core::equals_ignore_ascii_case(std::string_view(target).substr(target.size() - 4), ".lnk")) {
    return target;
  }
  const auto link = shell.read_shortcut(target);
  // An unreadable or empty link, or one whose target is gone, keeps the shortcut's own path. Only
  // one step is followed.
  if (!link || link->target.empty() || !files.info(link->target)) return target;
  return link->target;
}

platform::Point window_scale_factor(std::optional<double> scale, std::optional<platform::Point> inner, double x,
                                    double y) {
  // The result is a point, not a factor. The corner is already physical and is not scaled: with
  // corner (1920, 0) and scale 1.5, page point (100, 50) gives (2070, 75).
  const double s = scale.value_or(1.0);
  const platform::Point origin = inner.value_or(platform::Point{});
  return {clamped_sum(origin.x, scaled(x, s)), clamped_sum(origin.y, scaled(y, s))};
}

}  // namespace orivane::shellmenu
