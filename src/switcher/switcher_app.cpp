/*
 * Joins the switcher loop to the desktop. start_switcher publishes the sending end of a channel
 * and runs switcher_main on a thread of its own, which acts through DesktopSwitcherActions.
 * Showing goes through place_and_show, which fills the slot, and closing empties it again; the
 * loop and the page's commands read that same slot, so it decides whether a switcher counts as
 * shown. Failures while showing, switching or prebuilding are logged here and do not reach the
 * loop.
 */
#include "switcher/switcher_app.hpp"

#include <algorithm>
#include <limits>

#include "core/log.hpp"
#include "core/stop.hpp"
#include "core/winpath.hpp"
#include "input/synthetic.hpp"
#include "overlay/monitor_geometry.hpp"
#include "overlay/overlay_windows.hpp"
#include "overlay/own_window.hpp"
#include "overlay/popup_lifetime.hpp"
#include "popups/material.hpp"
#include "popups/popup_windows.hpp"
#include "popups/screen_capture.hpp"
#include "popups/select_monitor.hpp"
#include "switcher/quick_switch.hpp"
#include "switcher/switcher_loop.hpp"

namespace orivane::switcher {
namespace {

// Only a provisional size: place_and_show fits the window to the monitor each time it shows the
// switcher.
constexpr double prebuild_width = 800;
constexpr double prebuild_height = 600;
constexpr std::int32_t backdrop_divisor = 4;
constexpr std::uint32_t alt_key = 0x12;

std::uint32_t physical_side(std::int64_t side) {
  // Bounds the value before the cast, so a side of -1 becomes 0 and not 4294967295.
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(side, 0, std::numeric_limits<std::uint32_t>::max()));
}

// The backdrop file's path, or none (then the page draws a solid plate).
std::optional<std::string> make_backdrop(const state::Desktop& desktop, const scanner::MonitorInfo& monitor,
                                         std::int32_t height) {
  const auto image =
      popups::capture_screen_area(desktop.platform.screen, monitor.x, monitor.y, monitor.w, height, backdrop_divisor);
  // A failed capture or a failed write is not an error for the caller: the switcher still opens,
  // only without a picture.
  if (!image) return std::nullopt;
  const std::string path = core::winpath::join(desktop.state.data_dir, backdrop_file);
  if (!popups::write_backdrop_png(desktop.platform.files, path, *image)) return std::nullopt;
  return path;
}

core::Result<void> place_and_show(const state::Desktop& desktop, const SwitcherParts& parts, bool reverse, bool sticky,
                                  std::int32_t moves) {
  const auto point = popups::cursor_position(desktop.platform.windows);
  const auto monitor = popups::select_monitor(desktop.state, std::nullopt, point.x, point.y);
  if (!monitor) return core::user_error("没有可用的显示器");
  // The registry is asked after the main lock: nothing waits for the system under it.
  const auto settings = desktop.state.main.with([](const state::MainState& main) { return main.config.settings; });
  std::string material = popups::effective_material(settings, desktop.platform.registry);
  const double scale = overlay::usable_scale(monitor->scale);
  // The size asked for here is divided by the scale, while the move and resize below take the
  // monitor's own pixels: 2560 pixels at a scale of 1.25 are 2048 here.
  auto window =
      popups::prepare_popup_window(desktop, switcher_label, switcher_title, monitor->w / scale, monitor->h / scale);
  if (!window) return window.error();
  overlay::wake_popup_window(desktop, switcher_label);
  // One pixel shorter than the monitor.
  const std::int32_t height = std::max(monitor->h - 1, 0);
  if (auto moved = overlay::move_window_to(desktop, switcher_label, {monitor->x, monitor->y}, scale); !moved) {
    return moved;
  }
  if (auto sized =
          overlay::set_window_size(desktop, switcher_label, physical_side(monitor->w), physical_side(height), scale);
      !sized) {
    return sized;
  }
  (void)desktop.platform.windows.set_region(window->native, std::nullopt);
  std::optional<std::string> backdrop;
  // Captured before show_popup_window runs; in the other order the pop-up could end up in its own
  // backdrop.
  if (material != "solid") backdrop = make_backdrop(desktop, *monitor, height);
  // After this line the material is "solid" exactly when there is no backdrop, so the page never
  // gets a see-through material without its picture.
  if (!backdrop) material = "solid";
  SwitcherPayload payload{parts.slot.next_sequence(), monitor->name, material, backdrop, reverse, sticky, moves};
  // Stored before the event goes out, so a page that asks for the state on receiving it finds this
  // payload. It also lets close_switcher notice a switcher whose showing fails in the last step,
  // and tell its page.
  parts.slot.replace(payload);
  desktop.app.emit_to(switcher_label, "switcher-open", payload_value(payload));
  return popups::show_popup_window(desktop, *window, desktop.platform.windows.foreground());
}

// Carries out the loop's requests on the real system. It keeps its own copy of the desktop, and
// the loop calls it on the switcher's thread.
class DesktopSwitcherActions final : public SwitcherActions {
 public:
  explicit DesktopSwitcherActions(const state::Desktop& desktop) : m_desktop(desktop) {}

  bool shutting_down() override { return m_desktop.state.shutting_down.load(); }
  core::Result<std::uint32_t> notification_state() override {
    return m_desktop.platform.shell.user_notification_state();
  }
  bool alt_down_now() override { return m_desktop.platform.input.is_key_down(alt_key); }
  void send_keys(std::span<const platform::KeyStep> steps) override {
    (void)input::send_key_sequence(m_desktop.platform.input, steps);
  }
  void quick_switch(bool reverse, std::int32_t moves) override {
    auto& platform = m_desktop.platform;
    // The namespace is spelled out because the bare name would find this member function, which
    // takes only two arguments.
    if (auto switched = switcher::quick_switch(platform.windows, platform.processes.own_process_id(), reverse, moves);
        !switched) {
      core::write_log("switcher: 切换失败 " + switched.error().message);
    }
  }
  void show(bool reverse, bool sticky, std::int32_t moves) override {
    // The empty braces stand for the process-wide flags and slot, the same ones start_switcher
    // gives to switcher_main. With another slot the loop would not see that a switcher is shown
    // and would drop its keys.
    show_switcher(m_desktop, {}, reverse, sticky, moves);
  }
  void emit_key(std::string_view word) override { emit_switcher_key(m_desktop.app, word); }

 private:
  state::Desktop m_desktop;
};

}  // namespace

void show_switcher(const state::Desktop& desktop, const SwitcherParts& parts, bool reverse, bool sticky,
                   std::int32_t moves) {
  if (auto shown = place_and_show(desktop, parts, reverse, sticky, moves); !shown) {
    core::write_log("switcher: 显示失败 " + shown.error().message);
    // If the failure came before the payload was stored, and the slot was empty, this only clears
    // the flags.
    close_switcher(desktop, parts);
  }
}

void close_switcher(const state::Desktop& desktop, const SwitcherParts& parts) {
  // The flags are cleared even when no switcher is shown, so a cycle that failed early does not
  // leave them set.
  parts.flags.switcher_active.store(false);
  parts.flags.switcher_sticky.store(false);
  // Taking empties the slot in one step, so when the page's command and the switcher's thread
  // close at the same time, only one of them goes on to tell the page and hide the window.
  if (!parts.slot.take()) return;
  desktop.app.emit_to(switcher_label, "switcher-close", nullptr);
  if (overlay::native_window(desktop.state, switcher_label) || desktop.app.windows().get(switcher_label)) {
    (void)overlay::show_own_window(desktop, switcher_label, platform::Visibility::hidden);
    overlay::park_webview_later(desktop, switcher_label);
  }
}

void emit_switcher_key(webshell::Application& app, std::string_view word) {
  app.emit_to(switcher_label, "switcher-key", boost::json::string(word));
}

void apply_switcher_setting(const state::Desktop& desktop, const SwitcherParts& parts) {
  const bool enabled =
      desktop.state.main.with([](const state::MainState& main) { return main.config.settings.switcher; });
  parts.flags.switcher_enabled.store(enabled);
  // The value read above travels with the task, so each task acts on the setting it was scheduled
  // for. A switcher opened before the task runs does not depend on it, since place_and_show
  // prepares the window itself.
  desktop.state.timers.schedule_after(std::chrono::milliseconds(0),
                                      [desktop, parts, enabled] { prebuild_switcher_window(desktop, parts, enabled); });
}

void prebuild_switcher_window(const state::Desktop& desktop, const SwitcherParts& parts, bool enabled) {
  if (enabled) {
    if (auto built =
            popups::prepare_popup_window(desktop, switcher_label, switcher_title, prebuild_width, prebuild_height);
        !built) {
      // Logging is enough here: the window is prepared again when the switcher is next shown.
      core::write_log("switcher: 预建窗口失败 " + built.error().message);
    }
    return;
  }
  // Closed before the window is destroyed: this tells the page and empties the slot, which would
  // otherwise keep the loop treating a switcher without a window as shown.
  close_switcher(desktop, parts);
  if (overlay::native_window(desktop.state, switcher_label) || desktop.app.windows().get(switcher_label)) {
    overlay::close_own_window(desktop, switcher_label);
  }
}

core::NamedThread start_switcher(const state::Desktop& desktop) {
  auto [sender, receiver] = core::bounded_channel<input::SwitcherSignal>(input::switcher_channel_capacity);
  // Published before the thread exists; signals sent in between wait in the channel.
  input::switcher_signal_sender().set(std::move(sender));
  return core::NamedThread("switcher", [desktop, signals = std::make_shared<core::Receiver<input::SwitcherSignal>>(
                                                     std::move(receiver))](core::StopToken stop) {
    // switcher_main can wait on the channel without a time limit, so a stop request must close it.
    // Without this the thread would sleep on and joining it would hang.
    core::StopCallback close(stop, [&] { signals->close(); });
    DesktopSwitcherActions actions(desktop);
    SwitcherParts parts;
    switcher_main(*signals, actions, parts.flags, parts.slot, core::system_clock());
  });
}

}  // namespace orivane::switcher
