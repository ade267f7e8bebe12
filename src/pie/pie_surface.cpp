/*
 * Carries out the controller's requests on the real windows, screen and files. The pop-up is found
 * by its label, and calls have an order: `prebuild_window` must have built it before
 * `place_window`, which returns the native handle that `show_window` takes. `write_backdrop` reads
 * the screen and writes a file without touching the pop-up, which lets it run beside
 * `place_window`. Failures come back as errors or empty values for the controller to handle.
 */
#include "pie/pie_surface.hpp"

#include "core/winpath.hpp"
#include "hotkey/hotkey.hpp"
#include "overlay/own_window.hpp"
#include "overlay/popup_lifetime.hpp"
#include "pie/pie_popups.hpp"
#include "popups/material.hpp"
#include "popups/popup_windows.hpp"
#include "popups/screen_capture.hpp"
#include "popups/select_monitor.hpp"

namespace orivane::pie {
namespace {

constexpr std::int32_t backdrop_divisor = 2;

class AppPieSurface final : public PieSurface {
 public:
  explicit AppPieSurface(const state::Desktop& desktop) : m_desktop(desktop) {}

  // Goes from the window to its process id and from there to the image path. A failure at either
  // step gives an empty name, which `refusal_reason` does not look up in the exclusion list.
  std::string program_of(platform::WindowHandle window) override {
    const auto info = m_desktop.platform.windows.info(window);
    if (!info) return {};
    const auto path = m_desktop.platform.processes.process_image_path(info->process_id);
    return path ? hotkey::normalize_exe_name(*path) : std::string();
  }

  std::optional<scanner::MonitorInfo> monitor_at(platform::Point cursor) override {
    return popups::select_monitor(m_desktop.state, std::nullopt, cursor.x, cursor.y);
  }

  std::string material() override {
    // The settings are copied out, so the registry is read after the `with` call has returned, not
    // inside it.
    const auto settings = m_desktop.state.main.with([](const state::MainState& main) { return main.config.settings; });
    return popups::effective_material(settings, m_desktop.platform.registry);
  }

  core::Result<platform::WindowHandle> place_window(const PiePlacement& placement,
                                                    const std::optional<platform::Region>& region,
                                                    double scale) override {
    // The opening holds the world here, so the window is only looked up: it was built before.
    const auto window = popups::built_popup_window(m_desktop, pie_label);
    if (!window) return core::user_error("the pie's window is not built");
    // `close_pie_menu` parks the page when it hides the pie, so a reopened pie has to be woken
    // before it is used again.
    overlay::wake_popup_window(m_desktop, pie_label);
    // The first step to fail ends the call and nothing is rolled back: the window may be moved but
    // not yet sized. The caller then gets no handle to show.
    if (auto moved = overlay::move_window_to(m_desktop, pie_label, placement.origin, scale); !moved) {
      return moved.error();
    }
    if (auto sized = overlay::set_window_size(m_desktop, pie_label, placement.width, placement.height, scale); !sized) {
      return sized.error();
    }
    // Without a region (the running layout) the page sets its own once its rows are laid out.
    if (auto cut = m_desktop.platform.windows.set_region(window->native, region); !cut) return cut.error();
    return window->native;
  }

  std::optional<std::string> write_backdrop(const PiePlacement& placement) override {
    // Uses the same origin and size fields as `place_window`, so both calls must be given the same
    // placement for the picture to match what lies behind the window.
    const auto image = popups::capture_screen_area(m_desktop.platform.screen, placement.origin.x, placement.origin.y,
                                                   static_cast<std::int32_t>(placement.width),
                                                   static_cast<std::int32_t>(placement.height), backdrop_divisor);
    if (!image) return std::nullopt;
    // The file name is fixed, so successive opens share one path and pictures do not pile up in
    // the data folder.
    const std::string path = core::winpath::join(m_desktop.state.data_dir, backdrop_file);
    if (!popups::write_backdrop_png(m_desktop.platform.files, path, *image)) return std::nullopt;
    // Reached only after the write succeeded, so a returned path always stands for a finished
    // write.
    return path;
  }

  core::Result<void> show_window(platform::WindowHandle window,
                                 std::optional<platform::WindowHandle> previous) override {
    return popups::show_popup_window(m_desktop, {std::string(pie_label), window}, previous);
  }

  core::Result<void> prebuild_window() override {
    // Only success matters here; the window itself is dropped because `place_window` looks it up
    // again by label.
    if (auto window = prepare(); !window) return window.error();
    return core::ok();
  }

  void close_windows() override {
    overlay::close_own_window(m_desktop, pie_label);
    overlay::close_own_window(m_desktop, runbar_label);
  }

 private:
  core::Result<popups::PopupWindow> prepare() {
    // The square of `pie_base_diameter` is just a starting size; `place_window` sets the real one
    // at each open.
    return popups::prepare_popup_window(m_desktop, pie_label, pie_title, pie_base_diameter, pie_base_diameter);
  }

  // A copy, so the surface does not need the caller's `Desktop` object to live on, only the
  // application state it refers to.
  state::Desktop m_desktop;
};

}  // namespace

std::unique_ptr<PieSurface> make_pie_surface(const state::Desktop& desktop) {
  return std::make_unique<AppPieSurface>(desktop);
}

}  // namespace orivane::pie
