/*
 * Chooses what shows the pages and, for WebView2, starts the runtime and wires its callbacks to
 * the application. page_window_rect gives that host the pixel rectangle of each window, computed
 * from the monitors as they are at the time of the call.
 */
#include "program/page_host_setup.hpp"

#include <algorithm>
#include <cmath>

#include "core/env.hpp"
#include "core/log.hpp"
#include "core/winpath.hpp"
#include "overlay/monitors.hpp"
#include "pointer/window_area.hpp"
#include "webshell/webview_page_host.hpp"
#include "webshell/webview_windows.hpp"

namespace orivane::program {

platform::Rect page_window_rect(const webshell::WindowState& window,
                                const std::vector<scanner::MonitorInfo>& monitors) {
  const auto primary = std::find_if(monitors.begin(), monitors.end(), [](const auto& m) { return m.primary; });
  // Without a primary monitor there is nothing to centre in, so the recorded position is used even
  // for a window that asked to be centred.
  if (window.options.placement() == webshell::Placement::at || primary == monitors.end()) {
    return pointer::page_rect_in_pixels(window.position, window.size, monitors);
  }
  const auto& work = primary->work;
  const auto pixels = [scale = primary->scale](double logical) {
    return static_cast<std::int32_t>(std::lround(logical * scale));
  };
  // The monitor's origin is already in pixels, while its work area and the window's size are
  // logical and get scaled. With origin 0, scale 1.5, a work area 1280 wide from 0 and a window
  // 800 wide, left is (1280 - 800) / 2 * 1.5 = 360.
  const std::int32_t left = primary->x + pixels(work.x + (work.w - window.size.width) / 2);
  const std::int32_t top = primary->y + pixels(work.y + (work.h - window.size.height) / 2);
  // The size is rounded by itself and added to the corner, so rounding the position cannot change
  // it: 360 + 1200 = 1560 in the example above.
  return {left, top, left + pixels(window.size.width), top + pixels(window.size.height)};
}

core::Result<std::shared_ptr<webshell::PageHost>> make_page_host(platform::Platform& platform, bool test_mode,
                                                                 const std::string& data_dir,
                                                                 webshell::Application& app) {
  const auto kind = webshell::choose_page_host(platform.web_views != nullptr, test_mode, core::env_var("PAGE_HOST"));
  if (!kind) return kind.error();
  if (*kind == webshell::PageHostKind::loopback) return std::shared_ptr<webshell::PageHost>();
  auto& views = *platform.web_views;
  platform::WebViewStart start{webshell::webview_browser_arguments(), core::winpath::join(data_dir, "WebView2")};
  start.report = [](const std::string& line) { core::write_log(line); };
  // The pages are blank then, so only a message box can say so; tests read the log.
  start.lost = [&views, test_mode](const std::string& message) {
    core::write_log("webview: " + message);
    if (!test_mode) views.tell(message);
  };
  // The callbacks must be set before this call, which receives them with the start.
  if (auto started = views.start(start); !started) return started.error();
  // The host's callbacks hold references to the platform and the application, so both must outlive
  // it.
  return std::shared_ptr<webshell::PageHost>(std::make_shared<webshell::WebViewPageHost>(
      views,
      [&platform](const webshell::WindowState& window) {
        return page_window_rect(window, overlay::enumerate_monitors(platform, overlay::TaskbarTakeover::none));
      },
      [](const std::string& line) { core::write_log(line); },
      [&app](const std::string& label) { app.request_close(label); },
      [&app](const std::string& label, platform::PageWindowChange change) {
        app.windows().follow_system(label, change);
      }));
}

}  // namespace orivane::program
