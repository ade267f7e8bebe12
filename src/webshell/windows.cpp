#include "webshell/windows.hpp"

#include <boost/asio/dispatch.hpp>

namespace orivane::webshell {

WindowRegistry::WindowRegistry(boost::asio::io_context& main_loop, Hooks hooks)
    : m_main_loop(main_loop), m_hooks(std::move(hooks)) {}

void WindowRegistry::create(WindowOptions options, std::function<void(core::Result<void>)> done) {
  boost::asio::dispatch(m_main_loop, [this, options = std::move(options), done = std::move(done)]() mutable {
    WindowState state{options,
                      options.position(),
                      options.inner_size(),
                      options.visible(),
                      options.visible() && options.focused(),
                      false,
                      options.always_on_top()};
    bool made = false;
    {
      std::lock_guard guard(m_lock);
      if (state.focused) {
        for (auto& [other_label, other] : m_windows) other.focused = false;
      }
      made = m_windows.emplace(options.label(), state).second;
    }
    if (made && m_hooks.created) m_hooks.created(state);
    if (done)
      done(made ? core::ok()
                : core::Result<void>(core::user_error("a window labelled " + options.label() + " exists")));
  });
}

void WindowRegistry::apply(std::string label, WindowOp op) {
  if (op == WindowOp::close) {
    boost::asio::dispatch(m_main_loop, [this, label = std::move(label)] { close_on_main_loop(label); });
    return;
  }
  update(std::move(label), [this, op](WindowState& window) {
    change_window(window, op);
    // Counted only when the program asks, so the host raises the window again even while its record has the
    // keyboard; the system's own activation is followed, not repeated.
    if (op == WindowOp::focus && window.focused) ++window.focus_requests;
  });
}

void WindowRegistry::follow_system(std::string label, platform::PageWindowChange change) {
  using Change = platform::PageWindowChange;
  const auto follow = [this, change](WindowState& window) {
    switch (change) {
      case Change::minimised:
        return change_window(window, WindowOp::minimise);
      case Change::restored:
        return change_window(window, WindowOp::unminimise);
      case Change::activated:
        return change_window(window, WindowOp::focus);
      case Change::deactivated:
        window.focused = false;
        return;
    }
  };
  update(std::move(label), follow, ChangeSource::system);
}

void WindowRegistry::change_window(WindowState& window, WindowOp op) {
  switch (op) {
    case WindowOp::show:
      window.visible = true;
      break;
    case WindowOp::hide:
      window.visible = false;
      window.focused = false;
      break;
    case WindowOp::minimise:
      window.minimised = true;
      window.focused = false;
      break;
    case WindowOp::unminimise:
      window.minimised = false;
      break;
    case WindowOp::focus:
      for (auto& [other_label, other] : m_windows) other.focused = false;
      window.focused = window.visible && !window.minimised;
      break;
    case WindowOp::close:
      break;
  }
}

void WindowRegistry::set_always_on_top(std::string label, bool on) {
  update(std::move(label), [on](WindowState& window) { window.always_on_top = on; });
}

void WindowRegistry::set_position(std::string label, LogicalPosition position) {
  update(std::move(label), [position](WindowState& window) { window.position = position; });
}

void WindowRegistry::set_size(std::string label, LogicalSize size) {
  update(std::move(label), [size](WindowState& window) {
    const auto minimum = window.options.min_inner_size().value_or(LogicalSize{});
    window.size = {std::max(size.width, minimum.width), std::max(size.height, minimum.height)};
  });
}

void WindowRegistry::set_webview_active(std::string label, bool active) {
  boost::asio::dispatch(m_main_loop, [this, label = std::move(label), active] {
    {
      std::lock_guard guard(m_lock);
      const auto found = m_windows.find(label);
      if (found == m_windows.end() || (!active && found->second.visible)) return;
      record_webview_activity(found->second.webview, active);
    }
    // The host's calls reach the system, so they run outside the lock.
    if (m_hooks.webview_activity) m_hooks.webview_activity(label, active);
  });
}

void WindowRegistry::record_webview_activity(WebViewState& view, bool active) const {
  const auto works = [this](WebViewCall call) { return !m_failing_calls.contains(call); };
  if (active && works(WebViewCall::resume)) {
    view.suspended = false;
    ++view.resumes;
  }
  if (works(WebViewCall::set_visible)) view.visible = active;
  if (works(WebViewCall::memory_target)) view.memory_target = active ? MemoryTarget::normal : MemoryTarget::low;
  if (!active && works(WebViewCall::suspend)) {
    view.suspended = true;
    ++view.suspends;
  }
}

void WindowRegistry::fail_webview_call(WebViewCall call, bool failing) {
  std::lock_guard guard(m_lock);
  if (failing) {
    m_failing_calls.insert(call);
  } else {
    m_failing_calls.erase(call);
  }
}

std::optional<WindowState> WindowRegistry::get(std::string_view label) const {
  std::lock_guard guard(m_lock);
  const auto found = m_windows.find(label);
  if (found == m_windows.end()) return std::nullopt;
  return found->second;
}

std::vector<WindowState> WindowRegistry::list() const {
  std::lock_guard guard(m_lock);
  std::vector<WindowState> windows;
  for (const auto& [label, window] : m_windows) windows.push_back(window);
  return windows;
}

void WindowRegistry::update(std::string label, std::function<void(WindowState&)> change, ChangeSource source) {
  boost::asio::dispatch(m_main_loop, [this, label = std::move(label), change = std::move(change), source] {
    std::optional<WindowState> changed;
    {
      std::lock_guard guard(m_lock);
      const auto found = m_windows.find(label);
      if (found == m_windows.end()) return;
      change(found->second);
      changed = found->second;
    }
    const auto& told = source == ChangeSource::shell ? m_hooks.changed : m_hooks.followed_system;
    if (told) told(*changed);
  });
}

void WindowRegistry::close_on_main_loop(const std::string& label) {
  std::size_t remaining = 0;
  {
    std::lock_guard guard(m_lock);
    if (m_windows.erase(label) == 0) return;
    remaining = m_windows.size();
  }
  if (m_hooks.closed) m_hooks.closed(label, remaining);
}

}  // namespace orivane::webshell
