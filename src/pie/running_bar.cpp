#include "pie/running_bar.hpp"

#include "overlay/own_window.hpp"
#include "overlay/popup_lifetime.hpp"
#include "pie/geometry.hpp"
#include "pie/pie_popups.hpp"
#include "popups/popup_windows.hpp"
#include "popups/select_monitor.hpp"

namespace orivane::pie {
namespace {

// The window's size when built; each show sizes it to its monitor.
constexpr double built_height = 360;

}  // namespace

core::Result<void> show_running_bar(const state::Desktop& desktop) {
  auto& state = desktop.state;
  const auto pie_payload = state.pie.pie_payload_slot.copy();
  close_pie_menu(desktop);
  const auto cursor = popups::cursor_position(desktop.platform.windows);
  std::optional<std::string_view> name;
  if (pie_payload) name = pie_payload->monitor;
  const auto monitor = popups::select_monitor(state, name, cursor.x, cursor.y);
  if (!monitor) return core::user_error("没有可用的显示器");

  auto window = popups::prepare_popup_window(desktop, runbar_label, runbar_title, runbar_max_width, built_height);
  if (!window) return window.error();
  overlay::wake_popup_window(desktop, runbar_label);
  const auto placement = place_runbar(*monitor);
  if (auto moved = overlay::move_window_to(desktop, runbar_label, placement.origin, monitor->scale); !moved) {
    return moved.error();
  }
  if (auto sized = overlay::set_window_size(desktop, runbar_label, placement.width, placement.height, monitor->scale);
      !sized) {
    return sized.error();
  }
  // Nothing shows or takes clicks until the page has laid out its list and set its region.
  (void)desktop.platform.windows.set_region(window->native, platform::Region{});

  const state::PiePayload payload{.seq = next_popup_seq(state), .monitor = monitor->name};
  state.pie.runbar_payload_slot.store(payload);
  emit_pie_payload(desktop.app, runbar_label, "runbar-open", payload);
  state.pie.runbar_shown = true;
  recompute_popup_flag(state);
  if (auto shown = popups::show_popup_window(desktop, *window, desktop.platform.windows.foreground()); !shown) {
    close_running_bar(desktop);
    return shown.error();
  }
  return core::ok();
}

}  // namespace orivane::pie
