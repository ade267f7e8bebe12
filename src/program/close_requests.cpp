/*
 * Routes a close request by window label, in three steps: a label with its own close runs that on
 * a worker, the desktop's own windows ignore the request, and the rest get a plain window close.
 */
#include "program/close_requests.hpp"

#include <functional>
#include <map>

#include "overlay/collection.hpp"
#include "overlay/own_window_handles.hpp"
#include "pie/pie_popups.hpp"
#include "switcher/switcher_app.hpp"

namespace orivane::program {

void close_on_request(const state::Desktop& desktop, std::string_view label) {
  using Close = void (*)(const state::Desktop&);
  // The lambdas capture nothing, so they convert to plain function pointers.
  static const std::map<std::string_view, Close> layer_closes{
      {"pie", [](const state::Desktop& d) { pie::close_pie_menu(d); }},
      {"runbar", [](const state::Desktop& d) { pie::close_running_bar(d); }},
      {"switcher", [](const state::Desktop& d) { switcher::close_switcher(d); }},
      {"collection", [](const state::Desktop& d) { overlay::close_collection(d); }},
  };
  // Labels must match exactly. The task copies the context and the pointer, since it can outlive
  // this call.
  if (const auto found = layer_closes.find(label); found != layer_closes.end()) {
    // The layer's closes wait on window changes; they run off the main loop, as their commands do.
    desktop.app.spawn_blocking("close " + std::string(label), [desktop, close = found->second] { close(desktop); });
    return;
  }
  // Must precede the general close below, which would otherwise take down these windows.
  if (overlay::is_own_desktop_window(label)) return;
  desktop.app.windows().apply(std::string(label), webshell::WindowOp::close);
}

}  // namespace orivane::program
