/*
 * Decides what a bare Alt does by filtering events in stages. The watcher thread blocks on the
 * channel and passes each event on; the dispatcher logs it if asked, drops it unless it is a
 * trigger whose window is still in front, and then sends a command either to one page or to all.
 */
#include "input/alt_dispatch.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

namespace orivane::input {
namespace {

constexpr std::array<std::string_view, 3> edit_classes = {"Edit", "RichEdit20W", "RichEditD2DPT"};

std::string flag(bool value) { return value ? "true" : "false"; }

// The event's window is printed as a signed decimal and the current one in hexadecimal; a missing
// handle prints as 0 in both.
std::string qa_line(const AltEvent& event, std::optional<platform::WindowHandle> current) {
  char handle[32];
  std::snprintf(handle, sizeof handle, "HWND(0x%llx)", static_cast<unsigned long long>(current ? current->value : 0));
  const auto signed_window = static_cast<std::int64_t>(event.hwnd ? event.hwnd->value : 0);
  return "QA Alt: hwnd=" + std::to_string(signed_window) + " down=" + flag(event.down) +
         " eligible=" + flag(event.eligible) + " other=" + flag(event.other) + " trigger=" + flag(event.trigger) +
         " current=" + handle;
}

// A menu open, or the focus in a text field: the Alt belongs to them.
bool busy_with_menu_or_text(AltDispatchEnvironment& environment, platform::WindowHandle window) {
  const auto info = environment.gui_thread_of(window);
  // When the thread's state cannot be read, the window counts as not busy and the command still
  // goes out.
  if (!info) return false;
  if (info->menu_mode) return true;
  if (!info->focus) return false;
  const std::string focus_class = environment.window_class(info->focus);
  return std::find(edit_classes.begin(), edit_classes.end(), focus_class) != edit_classes.end();
}

}  // namespace

void dispatch_alt_event(const AltEvent& event, AltDispatchEnvironment& environment, bool qa) {
  const auto current = environment.foreground();
  if (qa) environment.log(qa_line(event, current));
  // An empty foreground differs from a present hwnd, so that event is dropped too.
  if (!event.trigger || !event.hwnd || current != event.hwnd) return;
  if (const auto label = environment.page_label(*event.hwnd)) {
    // A labelled window ends the dispatch even for settings, so it never falls through to the
    // toggle.
    if (*label != "settings") environment.emit_to(*label, "native-bare-alt");
    return;
  }
  if (busy_with_menu_or_text(environment, *event.hwnd)) return;
  environment.emit_all("toggle-collection");
}

void alt_watcher(core::Receiver<AltEvent>& events, AltDispatchEnvironment& environment, bool qa) {
  while (const auto event = events.recv()) {
    if (environment.shutting_down()) return;
    dispatch_alt_event(*event, environment, qa);
  }
}

}  // namespace orivane::input
