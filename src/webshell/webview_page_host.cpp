#include "webshell/webview_page_host.hpp"

namespace orivane::webshell {

WebViewPageHost::WebViewPageHost(platform::WebViews& views, PhysicalRect physical_rect, Report report,
                                 CloseRequested close_requested, SystemChanged system_changed)
    : m_views(views),
      m_physical_rect(std::move(physical_rect)),
      m_report(std::move(report)),
      m_close_requested(std::move(close_requested)),
      m_system_changed(std::move(system_changed)) {}

WebViewPageHost::~WebViewPageHost() = default;

void WebViewPageHost::opened(const WindowState& window, const std::string& address) {
  const auto& options = window.options;
  std::optional<platform::WindowHandle> parent;
  {
    std::lock_guard guard(m_parents_lock);
    if (const auto found = m_parents.find(options.label()); found != m_parents.end()) parent = found->second;
  }
  platform::WebViewWindowSetup setup{.label = options.label(),
                                     .title = options.title(),
                                     .address = address,
                                     .rect = m_physical_rect(window),
                                     .parent = parent,
                                     .visible = window.visible,
                                     .focused = window.focused,
                                     .frameless = !options.decorations(),
                                     .transparent = options.transparent(),
                                     .tool_window = options.skip_taskbar(),
                                     .topmost = window.always_on_top,
                                     .resizable = options.resizable()};
  if (const auto minimum = options.min_inner_size()) {
    setup.min_width = minimum->width;
    setup.min_height = minimum->height;
  }
  if (m_close_requested) {
    setup.close_requested = [close = m_close_requested, label = options.label()] { close(label); };
  }
  if (m_system_changed) {
    setup.system_changed = [changed = m_system_changed, label = options.label()](platform::PageWindowChange change) {
      changed(label, change);
    };
  }
  auto made = m_views.open(setup);
  if (!made) {
    m_report("webview: " + options.label() + " could not be shown: " + made.error().message);
    return;
  }
  {
    std::lock_guard guard(m_parents_lock);
    m_native.insert_or_assign(options.label(), (*made)->window());
  }
  m_shown.insert_or_assign(options.label(), Shown{std::move(*made), setup.rect, window.visible, window.minimised,
                                                  window.focused, window.always_on_top, window.focus_requests});
}

void WebViewPageHost::changed(const WindowState& window) {
  const std::string& label = window.options.label();
  const auto found = m_shown.find(label);
  if (found == m_shown.end()) return;
  Shown& shown = found->second;
  if (const auto rect = m_physical_rect(window); rect != shown.rect) {
    shown.rect = rect;
    check(label, "place", shown.window->place(rect));
  }
  if (window.always_on_top != shown.always_on_top) {
    shown.always_on_top = window.always_on_top;
    check(label, "always on top", shown.window->set_topmost(window.always_on_top));
  }
  // A minimised window keeps its taskbar button, so the person can bring it back there too.
  if (window.visible != shown.visible || window.minimised != shown.minimised) {
    shown.visible = window.visible;
    shown.minimised = window.minimised;
    if (!window.visible) {
      check(label, "hide", shown.window->show(false));
    } else if (window.minimised) {
      check(label, "minimise", shown.window->minimise());
    } else {
      check(label, "show", shown.window->show(true));
    }
  }
  if (window.focused && (!shown.focused || window.focus_requests != shown.focus_requests)) {
    check(label, "focus", shown.window->focus());
  }
  shown.focused = window.focused;
  shown.focus_requests = window.focus_requests;
}

void WebViewPageHost::followed_system(const WindowState& window) {
  if (const auto found = m_shown.find(window.options.label()); found != m_shown.end()) {
    Shown& shown = found->second;
    shown.visible = window.visible;
    shown.minimised = window.minimised;
    shown.focused = window.focused;
    shown.focus_requests = window.focus_requests;
  }
}

void WebViewPageHost::set_webview_active(const std::string& label, bool active) {
  if (const auto found = m_shown.find(label); found != m_shown.end()) found->second.window->set_active(active);
}

void WebViewPageHost::begin_move(const std::string& label) {
  if (const auto found = m_shown.find(label); found != m_shown.end()) {
    check(label, "move", found->second.window->begin_move());
  }
}

void WebViewPageHost::closed(const std::string& label) {
  {
    std::lock_guard guard(m_parents_lock);
    m_native.erase(label);
  }
  if (const auto found = m_shown.find(label); found != m_shown.end()) m_shown.erase(found);
}

void WebViewPageHost::end_with_program() { m_views.end(browser_end_within); }

void WebViewPageHost::use_window(const std::string& label, platform::WindowHandle window) {
  std::lock_guard guard(m_parents_lock);
  m_parents.insert_or_assign(label, window);
}

std::optional<platform::WindowHandle> WebViewPageHost::window_of(const std::string& label) {
  std::lock_guard guard(m_parents_lock);
  const auto found = m_native.find(label);
  if (found == m_native.end()) return std::nullopt;
  return found->second;
}

void WebViewPageHost::check(const std::string& label, std::string_view what, const core::Result<void>& done) const {
  if (!done) m_report("webview: " + label + " " + std::string(what) + ": " + done.error().message);
}

}  // namespace orivane::webshell
