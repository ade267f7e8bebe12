#pragma once
// The page host that shows each window's page itself, in a top-level native window of the system's web views
// (WebView2 on Windows): one native window and one web view per window record, made from the builder's options,
// following the record's place, size, visibility, minimised state, focus and always-on-top, woken and parked with
// it, and destroyed with it; what the system does to the window by itself is told back so that the record follows. The
// page still loads from the bridge with its label and token.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/web_views.hpp"
#include "webshell/page_host.hpp"

namespace orivane::webshell {

// How long the program's end waits for the web views' browser to end: a start right after a quit would otherwise
// find the browser still holding the profile folder.
inline constexpr std::chrono::milliseconds browser_end_within = std::chrono::seconds(2);

class WebViewPageHost final : public PageHost {
 public:
  // The record's logical geometry in the screen's physical pixels (the scale of the monitor it lies on).
  using PhysicalRect = std::function<platform::Rect(const WindowState& window)>;
  // Told when the system refuses a window or a change to one.
  using Report = std::function<void(const std::string& line)>;
  // Told, on the system's window thread, that the person asked the system to close the label's window (Alt+F4).
  using CloseRequested = std::function<void(const std::string& label)>;
  // Told, on the system's window thread, what the system did to the label's window by itself (the person
  // minimised or restored it, or it gained or lost the activation), so that its record follows.
  using SystemChanged = std::function<void(const std::string& label, platform::PageWindowChange change)>;

  WebViewPageHost(platform::WebViews& views, PhysicalRect physical_rect, Report report,
                  CloseRequested close_requested = {}, SystemChanged system_changed = {});
  ~WebViewPageHost() override;

  void opened(const WindowState& window, const std::string& address) override;
  void changed(const WindowState& window) override;
  void followed_system(const WindowState& window) override;
  void set_webview_active(const std::string& label, bool active) override;
  void begin_move(const std::string& label) override;
  void closed(const std::string& label) override;
  void use_window(const std::string& label, platform::WindowHandle window) override;
  std::optional<platform::WindowHandle> window_of(const std::string& label) override;
  void end_with_program() override;

 private:
  struct Shown {
    std::unique_ptr<platform::WebViewWindow> window;
    platform::Rect rect;
    bool visible = false;
    bool minimised = false;
    bool focused = false;
    bool always_on_top = false;
    std::uint32_t focus_requests = 0;
  };
  void check(const std::string& label, std::string_view what, const core::Result<void>& done) const;

  platform::WebViews& m_views;
  PhysicalRect m_physical_rect;
  Report m_report;
  CloseRequested m_close_requested;
  SystemChanged m_system_changed;
  std::map<std::string, Shown, std::less<>> m_shown;
  // The windows of the layer's pages, and the native window of every page shown (asked from any thread).
  std::mutex m_parents_lock;
  std::map<std::string, platform::WindowHandle, std::less<>> m_parents;
  std::map<std::string, platform::WindowHandle, std::less<>> m_native;
};

}  // namespace orivane::webshell
