#pragma once
// The shell's own page on Linux, where there is no notification area and no native dialog: it lists the
// windows with their addresses and lets a person click the tray icon, choose a tray menu item, answer
// open dialogs and switch start at logon. Tests use the same endpoints.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "webshell/bridge/url.hpp"

namespace orivane::webshell {

// A panel of the control page that a feature adds: it answers the requests under its own path ("/shell/<name>/…")
// with a status and a JSON or text body, or none for a path it does not know.
struct ControlAnswer {
  int status = 200;
  std::string content_type = "application/json";
  std::string body;
};
using ControlPanel =
    std::function<std::optional<ControlAnswer>(std::string_view path, bool post, const bridge::Target& target)>;

std::string_view control_page_html();

}  // namespace orivane::webshell
