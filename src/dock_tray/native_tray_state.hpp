#pragma once
// How the real notification area looks now, for the pages: whether a horizontal main taskbar with a
// notification area exists, where that area is on screen, and which shape the guard has given the taskbar.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "core/json/record.hpp"
#include "platform/windows.hpp"

namespace orivane::dock_tray {

struct NativeTrayState {
  bool native_visible = false;
  std::optional<std::array<std::int32_t, 4>> bounds;  // screen pixels
  std::string mode = "unavailable";                   // "native-full", "native-cropped", "dock" or "unavailable"
};

const core::json::Record<NativeTrayState>& json_record(std::type_identity<NativeTrayState>);

NativeTrayState native_tray_state(platform::Windows& windows);

}  // namespace orivane::dock_tray
