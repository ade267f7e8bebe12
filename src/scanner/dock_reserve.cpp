#include "scanner/dock_reserve.hpp"

#include <algorithm>
#include <cmath>

namespace orivane::scanner {

double dock_reserve(const config::Settings& settings, double work_width, double work_height) {
  const DockReserveLayout& layout = dock_reserve_layout;
  const double wanted_icon = settings.dock_icon_size == 0 ? layout.default_icon : settings.dock_icon_size;
  const double widest_icon = std::floor((work_width - layout.width_kept) / layout.icons_across);
  const double icon = std::max(layout.least_icon, std::min({layout.most_icon, wanted_icon, widest_icon}));
  const double bar = icon + layout.bar_padding;
  const double gap = std::min({static_cast<double>(settings.dock_bottom_gap), layout.most_bottom_gap,
                               std::max(0.0, work_height - bar - layout.height_kept)});
  return bar + gap + layout.above_bar + (settings.dock_tray ? layout.tray_band : 0);
}

}  // namespace orivane::scanner
