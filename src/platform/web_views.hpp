#pragma once
// The system's web views: each page in a top-level native window of its own, rendered by the WebView2 runtime on
// Windows. The simulated world has none; there pages are opened in a browser (webshell's loopback host).

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/result.hpp"
#include "platform/types.hpp"

namespace orivane::platform {

struct WebViewStart {
  std::string browser_arguments;  // the runtime's command line, for every window
  std::string user_data_folder;   // the runtime's profile, a program path
  // When the runtime's browser process ends, every page gets a new view in a new one (a bounded number of
  // attempts). Each step is reported as a line for the log; when the pages cannot come back, `lost` gets the
  // message for the person. Both are called on the runtime's thread.
  std::function<void(const std::string& line)> report;
  std::function<void(const std::string& message)> lost;
};

// What the system did to a page's own window by itself: the person minimised it (its minimise box, Win+D, Win+Down,
// its taskbar button) or brought it back, or it gained or lost the activation.
enum class PageWindowChange { minimised, restored, activated, deactivated };

struct WebViewWindowSetup {
  std::string label;
  std::string title;
  std::string address;  // the page
  Rect rect;            // physical pixels of the client area
  // A window of the program's own to show the page in, whose owner keeps its place, size, visibility, styles and
  // band; the web view fills it. None: a top-level window of the page's own, made from the fields below.
  std::optional<WindowHandle> parent;
  bool visible = true;
  bool focused = true;
  bool frameless = false;    // no title bar; resizable still has the sizing frame and the shadow
  bool transparent = false;  // also a transparent default background of the web view
  bool tool_window = false;  // no taskbar button
  bool topmost = false;
  bool resizable = true;
  // The smallest client area the person can size the window to, in logical pixels (0: no limit).
  double min_width = 0;
  double min_height = 0;
  // The person asked to close the window (Alt+F4, the taskbar's close); called on the window thread. The window
  // stays until the web view is closed.
  std::function<void()> close_requested;
  // The system changed a window of the page's own (never a parent's); called on the window thread as it happens.
  std::function<void(PageWindowChange change)> system_changed;
};

class WebViewWindow {
 public:
  // Closes the web view and destroys the window (a parent is left to its owner).
  virtual ~WebViewWindow() = default;
  virtual WindowHandle window() const = 0;
  // In a parent the web view only follows the parent's size; showing and the band are the parent owner's.
  virtual core::Result<void> place(const Rect& rect) = 0;
  // Shows or hides the window; showing a minimised window restores it and brings it to the front.
  virtual core::Result<void> show(bool visible) = 0;
  // Minimises the window as its minimise box does (its taskbar button stays); a hidden window is shown minimised.
  virtual core::Result<void> minimise() = 0;
  virtual core::Result<void> set_topmost(bool on) = 0;
  virtual core::Result<void> focus() = 0;
  // Wakes (resumed, visible, normal memory target) or parks (invisible, low memory target, suspension requested)
  // the web view; a visible window is never parked. A call that fails is skipped and the later ones still run.
  virtual void set_active(bool active) = 0;
  // Moves the window with the pointer while the press that asked for it lasts, as its title bar would (the page
  // draws its own); a press that already ended moves nothing.
  virtual core::Result<void> begin_move() = 0;
};

class WebViews {
 public:
  virtual ~WebViews() = default;
  // Finds and starts the runtime; a missing or too old one fails with the message for the person. Honours the
  // runtime loader's overrides in the environment (a fixed-version runtime's folder, the profile folder).
  virtual core::Result<void> start(const WebViewStart& start) = 0;
  virtual core::Result<std::unique_ptr<WebViewWindow>> open(const WebViewWindowSetup& setup) = 0;
  // Tells the person why the pages cannot be shown, and waits until they have read it (a message box).
  virtual void tell(const std::string& message) = 0;
  // The program ends: every page's web view is closed in one step on the runtime's thread, then the runtime's browser
  // process is waited for, `browser_exit_within` at most, so that a start right after finds the profile folder free
  // (the browser keeps it while it runs). The windows opened stay, and are not to be used any more.
  virtual void end(std::chrono::milliseconds browser_exit_within) = 0;
};

}  // namespace orivane::platform
