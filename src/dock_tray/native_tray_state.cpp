/*
 * Reports the first visible primary taskbar whose notification area can be located, with a mode
 * read from the taskbar's window region. When no taskbar qualifies, the struct's defaults are
 * returned: not visible, no bounds, "unavailable".
 */
#include "dock_tray/native_tray_state.hpp"

#include "platform/region_data.hpp"
#include "taskbar/taskbar_geometry.hpp"
#include "taskbar/taskbars.hpp"

namespace orivane::dock_tray {
namespace {

std::string mode_of(const taskbar::SavedWindow& bar, platform::Rect area) {
  // A taskbar without a region is uncut; a region that cannot be decoded is reported the same way.
  if (!bar.region) return "native-full";
  const auto region = platform::decode_region_data(*bar.region);
  if (!region) return "native-full";
  const platform::Rect box = platform::region_box(*region);
  if (box.right <= box.left) return "dock";
  // Region and area both count from the taskbar's own corner, so they compare directly; a box that
  // differs by even one pixel counts as full.
  return box == area ? "native-cropped" : "native-full";
}

}  // namespace

const core::json::Record<NativeTrayState>& json_record(std::type_identity<NativeTrayState>) {
  static const core::json::Record<NativeTrayState> record{"NativeTrayState",
                                                          {{"nativeVisible", &NativeTrayState::native_visible},
                                                           {"bounds", &NativeTrayState::bounds},
                                                           {"mode", &NativeTrayState::mode}}};
  return record;
}

NativeTrayState native_tray_state(platform::Windows& windows) {
  for (const auto& bar : taskbar::enumerate_taskbars(windows)) {
    if (bar.class_name != taskbar::primary_taskbar_class || !bar.visible) continue;
    const auto area = taskbar::notify_area_rect(windows, bar);
    if (!area) continue;
    // The area is relative to the taskbar, so its corner is added: a bar at top 1040 with an area
    // from 0 to 40 gives 1040 to 1080.
    return {true,
            std::array<std::int32_t, 4>{bar.rect.left + area->left, bar.rect.top + area->top,
                                        bar.rect.left + area->right, bar.rect.top + area->bottom},
            mode_of(bar, *area)};
  }
  return {};
}

}  // namespace orivane::dock_tray
