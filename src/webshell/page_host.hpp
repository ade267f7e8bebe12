#pragma once
// Where a window's page is shown. Pages, the bridge and its checks are the same whichever host shows them: a page
// always loads from the loopback bridge with its label and token and talks over the bridge's WebSocket.
//   loopback  the page waits for a browser: its address is announced, a person or a test opens it (Linux, and test
//             mode on Windows)
//   webview2  the page is shown by the WebView2 runtime in a native window: its own, or the one the desktop's
//             window layer made for its label (Windows outside test mode)

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "platform/types.hpp"
#include "webshell/window.hpp"

namespace orivane::webshell {

class PageHost {
 public:
  virtual ~PageHost() = default;
  // The window record was made; `address` is its page on the bridge.
  virtual void opened(const WindowState& window, const std::string& address) = 0;
  // The record changed: place, size, visibility, minimised state, focus or always on top.
  virtual void changed(const WindowState& window) = 0;
  // The record took what the system did to the window by itself (`PageWindowChange`): the window already is so.
  virtual void followed_system(const WindowState& /*window*/) {}
  // Wake (true) or park (false) the window's web view; the shell never parks a visible window.
  virtual void set_webview_active(const std::string& label, bool active) = 0;
  virtual void closed(const std::string& label) = 0;
  // The page asks that its window follow the pointer while the press on its title bar lasts (the page draws its
  // own). A browser's window is the browser's: the loopback host moves nothing.
  virtual void begin_move(const std::string& /*label*/) {}
  // The native window the label's page is shown in, none where the host has none (a browser's). Any thread.
  virtual std::optional<platform::WindowHandle> window_of(const std::string& /*label*/) { return std::nullopt; }
  // The desktop's window layer made `window` for the label's page (before the record): a host that shows pages
  // natively shows it in there. Any thread.
  virtual void use_window(const std::string& /*label*/, platform::WindowHandle /*window*/) {}
  // Whether the pages stay open once the program has ended (a browser's tabs), and so must be told that it ended;
  // a page in a native window goes with the process, and told, it would only grey out for its last moments.
  virtual bool pages_outlive_program() const { return false; }
  // The program is about to end: a host whose pages run in a browser of the program's own closes them and waits a
  // moment for that browser to end, so that the next start finds its profile free. Nothing is shown afterwards.
  virtual void end_with_program() {}
};

// Announces each page's address and its closing as lines ("orivane: page <label> <address>",
// "orivane: page-closed <label>") for whoever opens it in a browser.
class LoopbackPageHost final : public PageHost {
 public:
  using Announce = std::function<void(const std::string& line)>;
  explicit LoopbackPageHost(Announce announce) : m_announce(std::move(announce)) {}
  void opened(const WindowState& window, const std::string& address) override;
  void changed(const WindowState&) override {}
  void set_webview_active(const std::string&, bool) override {}
  void closed(const std::string& label) override;
  bool pages_outlive_program() const override { return true; }

 private:
  Announce m_announce;
};

enum class PageHostKind { loopback, webview2 };

// The host a start uses: the one named by `requested` ("loopback" or "webview2", the variable ORIVANE_PAGE_HOST),
// else WebView2 where the system has it outside test mode, else the loopback host. Asking for WebView2 where the
// system has none, or for a host that does not exist, fails with the reason.
core::Result<PageHostKind> choose_page_host(bool webview2_available, bool test_mode,
                                            const std::optional<std::string>& requested);

}  // namespace orivane::webshell
