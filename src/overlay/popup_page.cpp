/*
 * Starts from the builder that the web shell makes for the label and sets the fixed look of a
 * transparent pop-up, leaving just the title and topmost state to the caller.
 */
#include "overlay/popup_page.hpp"

#include "webshell/webview_windows.hpp"

namespace orivane::overlay {

webshell::WindowOptions transparent_popup_page(webshell::Application& app, std::string label, std::string title,
                                               bool always_on_top) {
  return webshell::new_webview_window_builder(app, std::move(label))
      .title(std::move(title))
      .skip_taskbar(true)
      .shadow(false)
      .resizable(false)
      .visible(false)
      .transparent(true)
      .decorations(false)
      .always_on_top(always_on_top)
      .focused(false);
}

}  // namespace orivane::overlay
