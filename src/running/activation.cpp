/*
 * Checks that the named window still exists, belongs to the given process and is visible,
 * un-minimises it, then asks for the foreground and reads back which window really holds it. A
 * plain request is tried first; failing that, a second one is made while the calling thread's
 * input is joined to the foreground window's thread. That join lasts only for the scope of the
 * second request.
 */
#include "running/activation.hpp"

#include "running/running_window.hpp"

namespace orivane::running {
namespace {

// A join of two threads' input that is undone when it goes out of scope, whichever way the caller leaves.
class InputAttachment {
 public:
  InputAttachment(platform::Windows& windows, std::uint32_t from, std::uint32_t to)
      : m_windows(windows), m_from(from), m_to(to), m_attached(windows.attach_input(from, to, true).ok()) {}
  // Only a join that was granted is undone, with the same two threads in the same order.
  ~InputAttachment() {
    if (m_attached) (void)m_windows.attach_input(m_from, m_to, false);
  }
  // A copy would undo the same join a second time.
  InputAttachment(const InputAttachment&) = delete;
  InputAttachment& operator=(const InputAttachment&) = delete;

 private:
  platform::Windows& m_windows;
  std::uint32_t m_from;
  std::uint32_t m_to;
  bool m_attached;
};

bool raise_and_focus(platform::Windows& windows, platform::WindowHandle window) {
  (void)windows.bring_to_top(window);
  return windows.set_foreground(window).ok();
}

// The window itself, or its last active owned pop-up when that one is visible and takes input.
platform::WindowHandle activation_target(platform::Windows& windows, platform::WindowHandle window) {
  const auto popup = windows.last_active_popup(window);
  // A hidden or disabled pop-up could not take input, so the window itself is used, as it is when
  // the lookup fails.
  if (!popup || *popup == window || !windows.is_visible(*popup)) return window;
  const auto info = windows.info(*popup);
  const bool enabled = info && (info->style & platform::window_style::disabled) == 0;
  return enabled ? *popup : window;
}

}  // namespace

core::Result<bool> activate_window(platform::Windows& windows, std::string_view hwnd, std::uint32_t pid) {
  const auto handle = parse_handle_text(hwnd);
  if (!handle) return core::user_error(std::string(invalid_handle_text));
  const auto info = windows.info(*handle);
  if (!info || info->process_id != pid) return core::user_error(std::string(window_closed_text));
  if (!windows.is_visible(*handle)) return core::user_error(std::string(window_hidden_text));
  // A failed restore is passed over, as is the result of the foreground request below: the answer
  // rests on the window found in front afterwards.
  if ((info->style & platform::window_style::minimize) != 0) (void)windows.restore(*handle);
  force_foreground_window(windows, activation_target(windows, *handle));
  const auto front = windows.foreground();
  // With window 10 owning dialog 20, the front is 20 and its root owner 10, so activating 10
  // answers true.
  return front && (*front == *handle || windows.root_owner(*front) == *handle);
}

bool force_foreground_window(platform::Windows& windows, platform::WindowHandle window) {
  // An accepted request is not enough; the window must also be read back as the foreground one.
  if (windows.set_foreground(window) && windows.foreground() == window) return true;
  const auto front = windows.foreground();
  const std::uint32_t own = windows.current_thread();
  const std::uint32_t theirs = front ? windows.window_thread(*front) : 0;
  // 0 stands for no foreground window or no known thread. A thread cannot be joined to itself, so
  // both cases go straight to the second request.
  if (theirs == 0 || theirs == own) return raise_and_focus(windows, window);
  InputAttachment joined(windows, own, theirs);
  return raise_and_focus(windows, window);
}

}  // namespace orivane::running
