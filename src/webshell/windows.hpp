#pragma once
// The program's windows by label. Every operation may be called from any thread; it is carried out on
// the main loop, in call order, and a failure (no such window) is ignored, as window operations are.
// Reads return copies and may be made from any thread.

#include <boost/asio/io_context.hpp>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "platform/web_views.hpp"
#include "webshell/window.hpp"

namespace orivane::webshell {

enum class WindowOp { show, hide, minimise, unminimise, focus, close };

class WindowRegistry {
 public:
  struct Hooks {
    std::function<void(const WindowState&)> created;
    // Called after an operation changed a window, with its new state.
    std::function<void(const WindowState&)> changed;
    // Called when a window's web view is woken (true) or parked (false).
    std::function<void(const std::string& label, bool active)> webview_activity;
    // Called after the window is gone, with the number of windows left.
    std::function<void(const std::string& label, std::size_t remaining)> closed;
    // Called after the record followed what the system did to the window by itself, with its new state.
    std::function<void(const WindowState&)> followed_system;
  };

  WindowRegistry(boost::asio::io_context& main_loop, Hooks hooks);

  // Fails when a window with the label exists already.
  void create(WindowOptions options, std::function<void(core::Result<void>)> done = {});
  void apply(std::string label, WindowOp op);
  // The system changed the window by itself (the person minimised, restored or activated it there, or activated
  // another window): the record follows, so that a later show or focus acts on the window as it really is.
  void follow_system(std::string label, platform::PageWindowChange change);
  void set_always_on_top(std::string label, bool on);
  void set_position(std::string label, LogicalPosition position);
  void set_size(std::string label, LogicalSize size);

  // Wakes (resumes, makes visible, normal memory target) or parks (invisible, low memory target, suspension
  // requested) the window's web view. A visible window is never parked. A call that fails is skipped and the
  // steps after it still run, as the web view's own calls are.
  void set_webview_active(std::string label, bool active);
  // Makes one web-view call fail on every window from now on (or succeed again).
  void fail_webview_call(WebViewCall call, bool failing);

  std::optional<WindowState> get(std::string_view label) const;
  std::vector<WindowState> list() const;

 private:
  // Who changed the window: an operation of the shell's, which the page host carries out, or the system.
  enum class ChangeSource { shell, system };
  void update(std::string label, std::function<void(WindowState&)> change, ChangeSource source = ChangeSource::shell);
  // One operation other than close on the record, under the lock.
  void change_window(WindowState& window, WindowOp op);
  // The shell's own record of the web view's calls (shown by the control page), under the lock.
  void record_webview_activity(WebViewState& view, bool active) const;
  void close_on_main_loop(const std::string& label);

  boost::asio::io_context& m_main_loop;
  Hooks m_hooks;
  mutable std::mutex m_lock;
  std::map<std::string, WindowState, std::less<>> m_windows;
  std::set<WebViewCall> m_failing_calls;
};

}  // namespace orivane::webshell
