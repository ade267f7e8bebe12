/*
 * Turns page openings and closings into announcement lines and picks the page host for a start.
 * The choice depends only on its arguments, and an explicit request is either honoured or refused
 * with an error, never replaced by another host.
 */
#include "webshell/page_host.hpp"

namespace orivane::webshell {

void LoopbackPageHost::opened(const WindowState& window, const std::string& address) {
  m_announce("orivane: page " + window.options.label() + " " + address);
}

void LoopbackPageHost::closed(const std::string& label) { m_announce("orivane: page-closed " + label); }

core::Result<PageHostKind> choose_page_host(bool webview2_available, bool test_mode,
                                            const std::optional<std::string>& requested) {
  // A variable that is set but empty counts as not set.
  if (!requested || requested->empty()) {
    return webview2_available && !test_mode ? PageHostKind::webview2 : PageHostKind::loopback;
  }
  if (*requested == "loopback") return PageHostKind::loopback;
  // Test mode is not consulted here: a request for webview2 wins over it as long as the runtime is
  // available.
  if (*requested == "webview2") {
    if (webview2_available) return PageHostKind::webview2;
    return core::user_error(
        "ORIVANE_PAGE_HOST=webview2 需要 Windows 和它的 WebView2 运行时。请去掉这个环境变量，再启动 Orivane。");
  }
  return core::user_error("ORIVANE_PAGE_HOST 只能是“loopback”或“webview2”，不能是“" + *requested +
                          "”。请改正或去掉这个环境变量，再启动 Orivane。");
}

}  // namespace orivane::webshell
