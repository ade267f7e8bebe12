#pragma once
// The page host of this start (webshell/page_host.hpp). With WebView2 its runtime is found and started here,
// before anything of the person's is read or changed, so that a missing or too old runtime ends the program in
// order with nothing to lose.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "platform/platform.hpp"
#include "scanner/monitor_info.hpp"
#include "webshell/app.hpp"
#include "webshell/page_host.hpp"

namespace orivane::program {

// None: the shell's loopback host. Fails with the message for the person. The system's requests to close a window
// (Alt+F4) reach `app` as requests to close, and what the system does to a window by itself (minimised, restored,
// activated) reaches its window records.
core::Result<std::shared_ptr<webshell::PageHost>> make_page_host(platform::Platform& platform, bool test_mode,
                                                                 const std::string& data_dir,
                                                                 webshell::Application& app);

// A record's rectangle in physical pixels: where it was placed, at the scale of the monitor it lies on; a window
// placed by the system or centred is centred in the primary monitor's work area.
platform::Rect page_window_rect(const webshell::WindowState& window, const std::vector<scanner::MonitorInfo>& monitors);

}  // namespace orivane::program
