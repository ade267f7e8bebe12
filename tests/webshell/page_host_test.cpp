#include "webshell/page_host.hpp"

#include <gtest/gtest.h>

#include "webshell/app.hpp"

namespace orivane::webshell {
namespace {

// Keeps what the shell told the host, in order.
class RecordingPageHost final : public PageHost {
 public:
  void opened(const WindowState& window, const std::string& address) override {
    calls.push_back("opened " + window.options.label() + " " + address);
  }
  void changed(const WindowState& window) override {
    calls.push_back("changed " + window.options.label() + (window.visible ? " shown" : " hidden"));
  }
  void set_webview_active(const std::string& label, bool active) override {
    calls.push_back((active ? "wake " : "park ") + label);
  }
  void closed(const std::string& label) override { calls.push_back("closed " + label); }

  std::vector<std::string> calls;
};

struct Shell {
  std::vector<std::string> announced;
  Application app;

  explicit Shell(std::shared_ptr<PageHost> host)
      : app(ShellOptions{.announce = [this](std::string_view line) { announced.emplace_back(line); }}) {
    if (host) app.set_page_host(std::move(host));
    EXPECT_TRUE(app.start());
  }
  void run() {
    app.main_loop().restart();
    app.main_loop().poll();
  }
  bool announced_page() const {
    for (const auto& line : announced) {
      if (line.starts_with("orivane: page")) return true;
    }
    return false;
  }
};

TEST(PageHost, TheChosenHostShowsEveryWindowFromItsBridgeAddressAndFollowsItUntilClosed) {
  auto host = std::make_shared<RecordingPageHost>();
  Shell shell(host);
  shell.app.windows().create(WindowOptions("collection").visible(false));
  shell.app.windows().create(WindowOptions("settings"));
  shell.app.windows().apply("collection", WindowOp::show);
  shell.app.windows().apply("collection", WindowOp::hide);
  shell.app.windows().set_webview_active("collection", false);
  shell.app.windows().set_webview_active("settings", false);  // visible: never parked
  shell.app.windows().set_webview_active("collection", true);
  shell.app.windows().apply("collection", WindowOp::close);
  shell.run();
  EXPECT_EQ(host->calls, (std::vector<std::string>{
                             "opened collection " + shell.app.page_address("collection"),
                             "opened settings " + shell.app.page_address("settings"),
                             "changed collection shown",
                             "changed collection hidden",
                             "park collection",
                             "wake collection",
                             "closed collection",
                         }));
  EXPECT_NE(shell.app.page_address("settings").find("label=settings&token=" + shell.app.bridge_policy().token),
            std::string::npos);
  // Only the loopback host hands the page's address (and its token) out.
  EXPECT_FALSE(shell.announced_page());
}

// Alt+F4 on a window: it closes as its page's close button closes it, unless the desktop says what it does.
TEST(PageHost, ARequestOfTheSystemToCloseAWindowClosesItUnlessTheDesktopDecides) {
  auto host = std::make_shared<RecordingPageHost>();
  Shell shell(host);
  shell.app.windows().create(WindowOptions("settings"));
  shell.app.windows().create(WindowOptions("runbar"));
  shell.app.request_close("settings");
  shell.run();
  EXPECT_FALSE(shell.app.windows().get("settings"));
  EXPECT_EQ(host->calls.back(), "closed settings");

  std::vector<std::string> decided;
  shell.app.set_close_request_handler(
      [&decided](Application&, std::string_view label) { decided.emplace_back(label); });
  shell.app.request_close("runbar");
  shell.run();
  EXPECT_EQ(decided, std::vector<std::string>{"runbar"});
  EXPECT_TRUE(shell.app.windows().get("runbar"));
}

TEST(PageHost, WithoutAHostTheLoopbackHostAnnouncesEachPageForABrowser) {
  Shell shell(nullptr);
  shell.app.windows().create(WindowOptions("settings"));
  shell.app.windows().create(WindowOptions("ball"));
  shell.app.windows().apply("settings", WindowOp::close);
  shell.run();
  ASSERT_EQ(shell.announced.size(), 4u);
  EXPECT_EQ(shell.announced[1], "orivane: page settings " + shell.app.page_address("settings"));
  EXPECT_EQ(shell.announced[3], "orivane: page-closed settings");
}

TEST(PageHost, WebView2IsTheDefaultOnlyWhereTheSystemHasItOutsideTestMode) {
  struct Case {
    bool available;
    bool test_mode;
    std::optional<std::string> requested;
    std::optional<PageHostKind> chosen;  // none: refused
  } cases[] = {
      {true, false, std::nullopt, PageHostKind::webview2},
      {true, true, std::nullopt, PageHostKind::loopback},
      {false, false, std::nullopt, PageHostKind::loopback},
      {true, false, "", PageHostKind::webview2},
      {true, true, "webview2", PageHostKind::webview2},
      {true, false, "loopback", PageHostKind::loopback},
      {false, true, "webview2", std::nullopt},
      {true, true, "edge", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.available ? "windows" : "linux") + (c.test_mode ? " test " : " ") +
                 c.requested.value_or("-"));
    const auto chosen = choose_page_host(c.available, c.test_mode, c.requested);
    ASSERT_EQ(chosen.ok(), c.chosen.has_value());
    if (chosen) {
      EXPECT_EQ(*chosen, *c.chosen);
    } else {
      EXPECT_NE(chosen.error().message.find("ORIVANE_PAGE_HOST"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace orivane::webshell
