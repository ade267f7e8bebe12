#include "webshell/webview_windows.hpp"

#include <charconv>

#include "core/env.hpp"

namespace orivane::webshell {
namespace {

constexpr std::string_view base_arguments =
    "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection,CalculateNativeWinOcclusion";

// A decimal port: an optional leading "+", then digits only, at most 65535.
std::optional<unsigned> parse_port(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value > 65535) return std::nullopt;
  return value;
}

}  // namespace

std::string webview_browser_arguments() {
  std::string arguments(base_arguments);
  const auto data_dir = core::env_var("DATA_DIR");
  if (!data_dir || data_dir->empty()) return arguments;
  const auto port_text = core::env_var("QA_DEBUG_PORT");
  const auto port = port_text ? parse_port(*port_text) : std::nullopt;
  if (!port || *port <= 1024) return arguments;
  const std::string port_string = std::to_string(*port);
  return arguments + " --remote-debugging-port=" + port_string +
         " --remote-allow-origins=http://127.0.0.1:" + port_string;
}

WindowOptions new_webview_window_builder(Application&, std::string label) {
  return WindowOptions(std::move(label)).browser_arguments(webview_browser_arguments());
}

void bring_window_to_front(Application& app, const std::string& label) {
  app.windows().set_always_on_top(label, true);
  app.windows().set_always_on_top(label, false);
  app.windows().apply(label, WindowOp::focus);
}

void show_settings_window(Application& app) {
  // The check and the creation run on the main loop, so two quick calls make one window.
  app.on_main_loop([&app] {
    if (app.windows().get("settings")) {
      app.windows().apply("settings", WindowOp::unminimise);
      app.windows().apply("settings", WindowOp::show);
      bring_window_to_front(app, "settings");
      return;
    }
    app.windows().create(new_webview_window_builder(app, "settings")
                             .title("Orivane 设置")
                             .inner_size({880, 620})
                             .min_inner_size({720, 520})
                             .decorations(false)
                             .shadow(true)
                             .centred(),
                         [&app](core::Result<void> created) {
                           if (created) bring_window_to_front(app, "settings");
                         });
  });
}

}  // namespace orivane::webshell
