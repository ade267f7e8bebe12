#include "webshell/webview_page_host.hpp"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>

#include "support/recording_web_views.hpp"
#include "webshell/windows.hpp"

namespace orivane::webshell {
namespace {

using testing_support::RecordingWebViews;

struct Host {
  boost::asio::io_context loop;
  RecordingWebViews views;
  std::vector<std::string> reports;
  std::vector<std::string> close_requests;
  // A second monitor at twice the scale right of x = 1000 logical pixels.
  WebViewPageHost host{
      views,
      [](const WindowState& window) {
        const double scale = window.position.x >= 1000 ? 2.0 : 1.5;
        const auto at = [scale](double v) { return static_cast<std::int32_t>(v * scale); };
        return platform::Rect{at(window.position.x), at(window.position.y), at(window.position.x + window.size.width),
                              at(window.position.y + window.size.height)};
      },
      [this](const std::string& line) { reports.push_back(line); },
      [this](const std::string& label) { close_requests.push_back(label); },
      [this](const std::string& label, platform::PageWindowChange change) { windows.follow_system(label, change); }};
  WindowRegistry windows{loop,
                         {[this](const WindowState& window) { host.opened(window, "page:" + window.options.label()); },
                          [this](const WindowState& window) { host.changed(window); },
                          [this](const std::string& label, bool active) { host.set_webview_active(label, active); },
                          [this](const std::string& label, std::size_t) { host.closed(label); },
                          [this](const WindowState& window) { host.followed_system(window); }}};
  void run() {
    loop.restart();
    loop.poll();
  }
};

TEST(WebViewPageHost, EachRecordGetsOneNativeWebViewThatFollowsItInPhysicalPixelsUntilClosed) {
  Host h;
  h.windows.create(WindowOptions("collection")
                       .position({100, 50})
                       .inner_size({400, 300})
                       .visible(false)
                       .focused(false)
                       .decorations(false)
                       .transparent(true)
                       .skip_taskbar(true)
                       .always_on_top(true));
  h.windows.set_position("collection", {120, 50});
  h.windows.set_size("collection", {500, 300});
  h.windows.set_position("collection", {1100, 0});  // onto the monitor of scale 2
  h.windows.apply("collection", WindowOp::show);
  h.windows.set_webview_active("collection", true);
  h.windows.apply("collection", WindowOp::focus);
  h.windows.set_always_on_top("collection", false);
  h.windows.apply("collection", WindowOp::hide);
  h.windows.set_webview_active("collection", false);
  h.windows.set_position("collection", {1100, 0});  // unchanged: no call
  h.windows.apply("collection", WindowOp::close);
  h.run();
  EXPECT_EQ(h.views.calls, (std::vector<std::string>{
                               "open collection page:collection 150,75,750,525 hidden frameless transparent tool "
                               "topmost",
                               "collection place 180,75,780,525",
                               "collection place 180,75,930,525",
                               "collection place 2200,0,3200,600",
                               "collection show",
                               "collection wake",
                               "collection focus",
                               "collection not topmost",
                               "collection hide",
                               "collection park",
                               "collection destroy",
                           }));
  EXPECT_TRUE(h.reports.empty());
}

// Regression: a second start brought the settings window to the front, but while its record still said it had the
// keyboard (the person had clicked another program since) no call reached the window, which stayed behind.
TEST(WebViewPageHost, EveryRequestForTheKeyboardReachesTheWindowEvenWhileItsRecordHasIt) {
  Host h;
  h.windows.create(WindowOptions("settings"));  // shown and focused as it opens
  h.windows.apply("settings", WindowOp::focus);
  h.windows.apply("settings", WindowOp::focus);
  h.windows.apply("settings", WindowOp::hide);
  h.windows.apply("settings", WindowOp::focus);  // hidden: nothing to give the keyboard to
  h.run();
  EXPECT_EQ(h.views.calls, (std::vector<std::string>{"open settings page:settings 0,0,1200,900 visible",
                                                     "settings focus", "settings focus", "settings hide"}));
}

TEST(WebViewPageHost, AWindowTheSystemRefusesIsReportedAndLaterChangesToItAreIgnored) {
  Host h;
  h.views.refused = "settings";
  h.windows.create(WindowOptions("settings"));
  h.windows.create(WindowOptions("ball").visible(false));
  h.windows.apply("settings", WindowOp::hide);
  h.windows.apply("ball", WindowOp::show);
  h.run();
  EXPECT_EQ(h.views.calls, (std::vector<std::string>{"open ball page:ball 0,0,1200,900 hidden", "ball show"}));
  EXPECT_EQ(h.reports, (std::vector<std::string>{"webview: settings could not be shown: no more windows"}));
}

TEST(WebViewPageHost, APageWhoseWindowTheDesktopMadeIsShownInThatWindow) {
  Host h;
  h.host.use_window("overlay-0", platform::WindowHandle{42});
  h.host.use_window("overlay-0", platform::WindowHandle{43});  // made again: the newer one counts
  h.windows.create(WindowOptions("overlay-0").visible(false));
  h.windows.create(WindowOptions("settings").visible(false));
  h.run();
  EXPECT_EQ(h.views.calls, (std::vector<std::string>{"open overlay-0 page:overlay-0 0,0,1200,900 hidden in 43",
                                                     "open settings page:settings 0,0,1200,900 hidden"}));
}

// Between the page and the system: Alt+F4 on a window names it to the shell, a press on the page's own title bar
// starts the system's move, the smallest size reaches the window, and a page's window is known (any thread) while
// it is shown, for the dialogs it opens.
TEST(WebViewPageHost, TheSystemsRequestsNameTheWindowAndThePagesRequestsReachIt) {
  Host h;
  h.windows.create(WindowOptions("settings").inner_size({880, 620}).min_inner_size({720, 520}).decorations(false));
  h.run();
  ASSERT_EQ(h.views.calls, (std::vector<std::string>{"open settings page:settings 0,0,1320,930 visible frameless min "
                                                     "720x520"}));
  const auto native = h.host.window_of("settings");
  ASSERT_TRUE(native);
  EXPECT_FALSE(h.host.window_of("ball"));

  h.views.close_requests.at("settings")();
  EXPECT_EQ(h.close_requests, std::vector<std::string>{"settings"});
  h.host.begin_move("settings");
  h.host.begin_move("ball");  // not shown: nothing
  EXPECT_EQ(h.views.calls.back(), "settings begin move");

  h.windows.apply("settings", WindowOp::close);
  h.run();
  EXPECT_FALSE(h.host.window_of("settings"));
}

// Windows minimises the settings window by itself (Win+D, Win+Down, its taskbar button) and moves the activation
// elsewhere: the record follows without the host acting on it again, so choosing "设置" once more (unminimise,
// show, raise, focus) restores the window, raises it and focuses it, and the page's own minimise box keeps the
// taskbar button instead of hiding the window.
TEST(WebViewPageHost, WhatTheSystemDoesToAWindowReachesItsRecordSoShowingItAgainBringsItBack) {
  using Change = platform::PageWindowChange;
  Host h;
  h.windows.create(WindowOptions("settings").decorations(false));
  h.run();
  const auto tell = h.views.system_changes.at("settings");
  const auto record = [&h] { return *h.windows.get("settings"); };
  const auto calls_after = [&h](const std::function<void()>& step) {
    h.views.calls.clear();
    step();
    h.run();
    return h.views.calls;
  };
  const auto choose_settings = [&h] {
    h.windows.apply("settings", WindowOp::unminimise);
    h.windows.apply("settings", WindowOp::show);
    h.windows.set_always_on_top("settings", true);
    h.windows.set_always_on_top("settings", false);
    h.windows.apply("settings", WindowOp::focus);
  };
  ASSERT_TRUE(record().focused);

  EXPECT_EQ(calls_after([&] {
              tell(Change::deactivated);
              tell(Change::minimised);
            }),
            std::vector<std::string>{})
      << "the window already is so";
  EXPECT_TRUE(record().minimised);
  EXPECT_FALSE(record().focused);
  EXPECT_EQ(calls_after(choose_settings),
            (std::vector<std::string>{"settings show", "settings topmost", "settings not topmost", "settings focus"}));
  EXPECT_EQ(calls_after([&] {
              tell(Change::restored);
              tell(Change::activated);
            }),
            std::vector<std::string>{});
  EXPECT_FALSE(record().minimised);
  EXPECT_TRUE(record().focused);

  // Behind another program's window, not minimised: chosen again, it comes to the front with the keyboard.
  EXPECT_EQ(calls_after([&] { tell(Change::deactivated); }), std::vector<std::string>{});
  EXPECT_EQ(calls_after(choose_settings),
            (std::vector<std::string>{"settings topmost", "settings not topmost", "settings focus"}));

  // The page's own minimise box minimises it as Windows does; the system's word that it did changes nothing more.
  EXPECT_EQ(calls_after([&] { h.windows.apply("settings", WindowOp::minimise); }),
            std::vector<std::string>{"settings minimise"});
  EXPECT_EQ(calls_after([&] { tell(Change::minimised); }), std::vector<std::string>{});
  EXPECT_EQ(calls_after([&] { h.windows.apply("settings", WindowOp::hide); }),
            std::vector<std::string>{"settings hide"});
}

}  // namespace
}  // namespace orivane::webshell
