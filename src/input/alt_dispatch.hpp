#pragma once
// The thread "desktop-alt-dispatch": it takes the hook's AltEvents and turns a bare Alt into a command. On one of
// the program's own desktop windows the page gets "native-bare-alt" (the settings window gets nothing); on the
// desktop "toggle-collection" goes to every page, unless a menu is open or text is being edited there.

#include <functional>
#include <optional>
#include <string>

#include "core/channel.hpp"
#include "core/result.hpp"
#include "input/signals.hpp"
#include "platform/windows.hpp"

namespace orivane::input {

// What the dispatcher reads and does, answered by the application or by a test.
class AltDispatchEnvironment {
 public:
  virtual ~AltDispatchEnvironment() = default;
  virtual bool shutting_down() = 0;
  virtual std::optional<platform::WindowHandle> foreground() = 0;
  // The label of the program's page window with that native window, if any.
  virtual std::optional<std::string> page_label(platform::WindowHandle window) = 0;
  virtual core::Result<platform::GuiThreadInfo> gui_thread_of(platform::WindowHandle window) = 0;
  virtual std::string window_class(platform::WindowHandle window) = 0;
  virtual void emit_to(const std::string& label, std::string_view event) = 0;
  virtual void emit_all(std::string_view event) = 0;
  virtual void log(const std::string& line) = 0;
};

// One event: the QA line when asked, then the command when the event is a trigger still on its window.
void dispatch_alt_event(const AltEvent& event, AltDispatchEnvironment& environment, bool qa);

// Receives until the channel closes or, after an event, the application is shutting down.
void alt_watcher(core::Receiver<AltEvent>& events, AltDispatchEnvironment& environment, bool qa);

}  // namespace orivane::input
