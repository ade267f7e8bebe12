#pragma once
// The shell's own page on Linux, where there is no notification area and no native dialog: it lists the
// windows with their addresses and lets a person click the tray icon, choose a tray menu item, answer
// open dialogs and switch start at logon. Tests use the same endpoints.

#include <string_view>

namespace orivane::webshell {

std::string_view control_page_html();

}  // namespace orivane::webshell
