// The Windows page host end to end against the fake runtime (tools/fake_webview2), registered in the prefix the way
// the installed runtime is: what the host asks of the runtime, call by call, from its calls.log.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/lines.hpp"
#include "core/winpath.hpp"
#include "platform/platform.hpp"
#include "platform/webview_recovery.hpp"
#include "platform/webview_runtime.hpp"
#include "platform/win32/dynamic_library.hpp"
#include "support/eventually.hpp"
#include "support/temp_folder.hpp"

namespace orivane::platform {
namespace {

using testing_support::eventually;
using testing_support::read_text_file;
using testing_support::TempFolder;

constexpr const char* client_key = "Software\\Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
constexpr const char* user_state_key =
    "Software\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
constexpr const char* machine_state_key =
    "SOFTWARE\\WOW6432Node\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
constexpr std::uint32_t dpi_changed = 0x02E0;       // WM_DPICHANGED
constexpr std::uint32_t close_message = 0x0010;     // WM_CLOSE, as Alt+F4 sends it
constexpr std::uint32_t min_max_info = 0x0024;      // WM_GETMINMAXINFO
constexpr std::uint32_t sizing_frame = 0x00040000;  // WS_THICKFRAME
constexpr std::uint32_t system_command = 0x0112;    // WM_SYSCOMMAND
constexpr std::uint64_t minimise_command = 0xF020;  // SC_MINIMIZE, as the taskbar button and Win+Down ask

// The system's MINMAXINFO: five points.
struct SizeLimits {
  struct {
    std::int32_t x, y;
  } reserved, max_size, max_position, min_track, max_track;
};
constexpr const char* first_environment =
    "runtime: environment kind 0 arguments --disable-features=msWebOOUI target 114.0.1823.32 language (none)";

void set_environment_variable(const char* name, const std::string& value) {
  ASSERT_EQ(::_putenv_s(name, value.c_str()), 0) << name;  // an empty value removes the variable
}

// One of the fake's test hooks, from the library the runtime search finds first.
template <typename Signature>
Signature* fake_hook(const char* name) {
  static const auto library = [] {
    auto loaded = win32::load_dynamic_library(
        std::string(FAKE_WEBVIEW2_LOCATION) + "/" + FAKE_WEBVIEW2_VERSION + "/EBWebView/x64/EmbeddedBrowserWebView.dll",
        win32::LibrarySearch::full_path);
    EXPECT_TRUE(loaded) << loaded.error().message;
    return std::make_shared<win32::DynamicLibrary>(loaded ? std::move(*loaded) : win32::DynamicLibrary{});
  }();
  auto* hook = win32::library_function<Signature>(*library, name);
  EXPECT_NE(hook, nullptr) << name;
  return hook;
}

// Ends the fake's browser; the next `refused` environments asked for fail.
void end_fake_browser(int refused) {
  if (auto* end_browser = fake_hook<void(int)>("FakeWebView2EndBrowser")) end_browser(refused);
}

// Of the next views asked for, the first `refused_at_once` are refused by the call, the `failed_later` after them
// fail in their answer.
void fail_fake_views(int refused_at_once, int failed_later) {
  if (auto* fail_views = fake_hook<void(int, int)>("FakeWebView2FailViews")) fail_views(refused_at_once, failed_later);
}

// Holds the answers of the views asked for from now on, or (false) gives those held.
void hold_fake_views(bool hold) {
  if (auto* hold_views = fake_hook<void(bool)>("FakeWebView2HoldViews")) hold_views(hold);
}

// The next `environments` environments and `views` views asked for answer as while a browser still ending holds the
// profile folder.
void hold_fake_profile(int environments, int views) {
  if (auto* hold = fake_hook<void(int, int)>("FakeWebView2HoldProfile")) hold(environments, views);
}

// The process the fake's browser says it runs in.
void set_fake_browser_process(std::uint32_t id) {
  if (auto* set = fake_hook<void(std::uint32_t)>("FakeWebView2SetBrowserProcess")) set(id);
}

struct FakeRuntime : ::testing::Test {
  std::unique_ptr<Platform> platform = std::move(make_platform()).value();
  TempFolder profile;
  std::mutex heard_lock;
  std::vector<std::string> heard_lines;     // reported for the log
  std::vector<std::string> heard_messages;  // told the person

  // The prefix and the process's environment outlive a test, so each starts and ends with no runtime registered.
  void SetUp() override { unregister_fake(); }
  void TearDown() override { unregister_fake(); }
  void unregister_fake() {
    (void)platform->registry.remove(RegistryRoot::current_user, client_key, "pv");
    (void)platform->registry.remove(RegistryRoot::current_user, client_key, "location");
    (void)platform->registry.remove(RegistryRoot::current_user, user_state_key, "EBWebView");
    (void)platform->registry.remove(RegistryRoot::local_machine, machine_state_key, "EBWebView");
    set_environment_variable("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", "");
    set_environment_variable("WEBVIEW2_USER_DATA_FOLDER", "");
  }
  // The fake's folder as an install's version folder.
  std::string fake_folder() const {
    return core::winpath::join(platform->files.from_outside(FAKE_WEBVIEW2_LOCATION), FAKE_WEBVIEW2_VERSION);
  }
  void register_fake() {
    ASSERT_TRUE(platform->registry.write(RegistryRoot::current_user, client_key, "pv",
                                         RegistryValue::string(FAKE_WEBVIEW2_VERSION)));
    ASSERT_TRUE(platform->registry.write(RegistryRoot::current_user, client_key, "location",
                                         RegistryValue::string(platform->files.from_outside(FAKE_WEBVIEW2_LOCATION))));
  }
  WebViewStart start_options() const {
    return {"--disable-features=msWebOOUI", platform->files.from_outside(profile.path().string())};
  }
  // Sends a message to a window of the window thread as the system would, and waits for its answer.
  void send(WindowHandle window, std::uint32_t message, std::int64_t lparam = 0) {
    ASSERT_TRUE(platform->notify_area.send_message(window, message, 0, lparam, std::chrono::seconds(20)));
  }
  std::vector<std::string> calls() const {
    std::vector<std::string> lines;
    std::string text = read_text_file(profile / "calls.log");
    while (auto line = core::take_line(text)) lines.push_back(std::move(*line));
    if (auto last = core::take_rest(text)) lines.push_back(std::move(*last));
    return lines;
  }
  // Waits until `line` was called, then gives every call so far.
  std::vector<std::string> calls_once(const std::string& line) const {
    std::vector<std::string> seen;
    const bool came = eventually([&] {
      seen = calls();
      return std::find(seen.begin(), seen.end(), line) != seen.end();
    });
    EXPECT_TRUE(came) << "no call " << line;
    return seen;
  }
  static std::size_t count(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::count_if(lines.begin(), lines.end(), [&](const auto& line) { return line.starts_with(prefix); });
  }
  // The start's options with what the page host reports for the log and tells the person gathered here.
  WebViewStart start_heard() {
    auto options = start_options();
    options.report = [this](const std::string& line) {
      std::lock_guard guard(heard_lock);
      heard_lines.push_back(line);
    };
    options.lost = [this](const std::string& message) {
      std::lock_guard guard(heard_lock);
      heard_messages.push_back(message);
    };
    return options;
  }
  // The first line reported so far that starts with `start`, or none.
  std::optional<std::string> reported_line(const std::string& start) {
    std::lock_guard guard(heard_lock);
    const auto found =
        std::find_if(heard_lines.begin(), heard_lines.end(), [&](const auto& line) { return line.starts_with(start); });
    if (found == heard_lines.end()) return std::nullopt;
    return *found;
  }
  // Starts the runtime heard here with two pages, "first" and "second", each loaded; none when one is not.
  std::vector<std::unique_ptr<WebViewWindow>> start_with_two_pages() {
    if (!platform->web_views->start(start_heard())) return {};
    std::vector<std::unique_ptr<WebViewWindow>> pages;
    for (const std::string label : {"first", "second"}) {
      auto page = open(label, page_address(label), false);
      if (!page) return {};
      (void)calls_once(label + ": Navigate " + page_address(label));
      pages.push_back(std::move(page));
    }
    return pages;
  }
  static std::string page_address(const std::string& label) {
    return "http://127.0.0.1:1/index.html?label=" + label + "&token=t";
  }
  // The settings window's: undecorated, resizable, with its smallest size.
  static WebViewWindowSetup settings_setup() {
    return {.label = "settings",
            .title = "settings",
            .address = page_address("settings"),
            .rect = {100, 100, 980, 720},
            .visible = true,
            .focused = false,
            .frameless = true,
            .min_width = 720,
            .min_height = 520};
  }
  std::unique_ptr<WebViewWindow> open(const std::string& title, const std::string& address, bool transparent) {
    auto made = platform->web_views->open({.label = title,
                                           .title = title,
                                           .address = address,
                                           .rect = {100, 100, 500, 400},
                                           .visible = true,
                                           .focused = false,
                                           .frameless = true,
                                           .transparent = transparent,
                                           .tool_window = true,
                                           .resizable = false});
    EXPECT_TRUE(made) << made.error().message;
    return made ? std::move(*made) : nullptr;
  }
};

TEST_F(FakeRuntime, WithNoRuntimeRegisteredTheStartSaysWhatToInstallAndWhere) {
  ASSERT_NE(platform->web_views, nullptr);
  const auto started = platform->web_views->start(start_options());
  ASSERT_FALSE(started);
  EXPECT_NE(started.error().message.find("Microsoft Edge WebView2 Runtime 显示它的窗口，但它没有安装。"),
            std::string::npos)
      << started.error().message;
  EXPECT_NE(started.error().message.find(webview_runtime_download), std::string::npos);
}

// Regression: a runtime that could not start was told in the person's Chinese sentence with an English fragment in
// it ("it could not start"); only the system's own description may follow in its language.
TEST_F(FakeRuntime, ARuntimeThatCannotStartIsToldInThePersonsWords) {
  register_fake();
  // A first start loads the runtime, whose hooks the test then reaches; a second program's start is refused.
  ASSERT_TRUE(platform->web_views->start(start_options()));
  auto second = make_platform();
  ASSERT_TRUE(second) << second.error().message;
  end_fake_browser(1);
  const auto started = (*second)->web_views->start(start_options());
  ASSERT_FALSE(started);
  EXPECT_TRUE(started.error().message.starts_with("Microsoft Edge WebView2 Runtime 没有启动：它无法启动: "))
      << started.error().message;
}

// Regression: a start right after a quit met the earlier program's browser still holding the profile folder, and the
// runtime's answers for that ended the start with advice to install again, or left the pages blank. Both are asked
// again for a few seconds, and are no failure.
TEST_F(FakeRuntime, AStartWhileAnEndingBrowserHoldsTheProfileAsksAgainUntilItIsFree) {
  register_fake();
  hold_fake_profile(2, 2);
  ASSERT_TRUE(platform->web_views->start(start_heard()));
  auto page = open("page", page_address("page"), false);
  ASSERT_TRUE(page);
  const auto seen = calls_once("page: IsVisible 1");
  EXPECT_EQ(count(seen, "runtime: environment answered: the profile is held"), 2u);
  EXPECT_EQ(count(seen, "page: CreateCoreWebView2Controller busy"), 2u);
  EXPECT_TRUE(reported_line("webview: the profile folder is still held by a browser that is ending ("));
  EXPECT_TRUE(reported_line("webview: page: the profile folder is still held by a browser that is ending"));
  EXPECT_FALSE(reported_line("webview: page: the page's view failed")) << "a held profile is no failure";

  // Held for good (another program's browser on the folder), it fails the start as any other answer does, in the end.
  auto second = make_platform();
  ASSERT_TRUE(second) << second.error().message;
  hold_fake_profile(100, 0);
  const auto started = (*second)->web_views->start(start_options());
  hold_fake_profile(0, 0);
  ASSERT_FALSE(started);
  EXPECT_NE(started.error().message.find("(0x8007139F)"), std::string::npos) << started.error().message;
  EXPECT_EQ(count(calls(), "runtime: environment answered: the profile is held"), 2u + 10u);
}

// Regression: the program ended with its views open and never waited for their browser, which went on holding the
// profile folder for the next start. The end closes every view in one step, then waits for the browser, a bounded time.
TEST_F(FakeRuntime, TheEndClosesEveryViewThenWaitsForTheBrowserABoundedTime) {
  register_fake();
  auto pages = start_with_two_pages();
  ASSERT_EQ(pages.size(), 2u);
  set_fake_browser_process(platform->processes.own_process_id());  // one that does not end: the bound ends the wait
  platform->web_views->end(std::chrono::milliseconds(100));
  set_fake_browser_process(0);
  auto seen = calls_once("second: Close");
  const auto asked =
      std::find_if(seen.begin(), seen.end(), [](const auto& line) { return line.ends_with(": get_BrowserProcessId"); });
  const auto first_closed = std::find(seen.begin(), seen.end(), "first: Close");
  ASSERT_NE(asked, seen.end()) << "the browser's process was asked for";
  ASSERT_NE(first_closed, seen.end());
  EXPECT_LT(asked, first_closed) << "asked while a view was open";
  pages.clear();
  seen = calls();
  EXPECT_EQ(count(seen, "first: Close"), 1u) << "a window that goes after the end closes nothing again";
  EXPECT_EQ(count(seen, "second: Close"), 1u);
}

TEST_F(FakeRuntime, EachWindowGetsOneControllerThatFollowsItsBoundsAndIsParkedWokenAndClosed) {
  register_fake();
  const auto started = platform->web_views->start(start_options());
  ASSERT_TRUE(started) << started.error().message;
  EXPECT_EQ(calls().front(), first_environment);

  auto first = open("first", "http://127.0.0.1:1/index.html?label=first&token=t", true);
  auto second = open("second", "http://127.0.0.1:1/index.html?label=second&token=t", false);
  ASSERT_TRUE(first && second);
  auto seen = calls_once("second: IsVisible 1");
  (void)calls_once("first: IsVisible 1");
  seen = calls();
  EXPECT_EQ(count(seen, "first: CreateCoreWebView2Controller"), 1u);
  EXPECT_EQ(count(seen, "second: CreateCoreWebView2Controller"), 1u);
  EXPECT_EQ(count(seen, "first: DefaultBackgroundColor 0,0,0,0"), 1u) << "transparent";
  EXPECT_EQ(count(seen, "second: DefaultBackgroundColor"), 0u);
  EXPECT_EQ(count(seen, "first: Bounds 0,0,400,300"), 1u);
  EXPECT_EQ(count(seen, "first: Navigate http://127.0.0.1:1/index.html?label=first&token=t"), 1u);

  ASSERT_TRUE(first->place({50, 60, 850, 660}));
  (void)calls_once("first: Bounds 0,0,800,600");
  // A move to a monitor of another DPI: the window takes the system's suggested rectangle.
  struct {
    std::int32_t left, top, right, bottom;
  } suggested{50, 60, 1250, 960};
  ASSERT_TRUE(platform->notify_area.send_message(first->window(), dpi_changed, (144u << 16) | 144u,
                                                 reinterpret_cast<std::int64_t>(&suggested), std::chrono::seconds(20)));
  (void)calls_once("first: Bounds 0,0,1200,900");

  first->set_active(false);  // visible: never parked
  ASSERT_TRUE(first->show(false));
  first->set_active(false);
  seen = calls_once("first: TrySuspend");
  const auto parked = std::find(seen.begin(), seen.end(), "first: IsVisible 0");
  ASSERT_NE(parked, seen.end());
  EXPECT_EQ(std::vector<std::string>(parked, seen.end()),
            (std::vector<std::string>{"first: IsVisible 0", "first: MemoryUsageTargetLevel 1", "first: TrySuspend"}));
  ASSERT_TRUE(first->show(true));
  first->set_active(true);
  seen = calls_once("first: MemoryUsageTargetLevel 0");
  EXPECT_EQ(std::vector<std::string>(seen.end() - 3, seen.end()),
            (std::vector<std::string>{"first: Resume", "first: IsVisible 1", "first: MemoryUsageTargetLevel 0"}));

  first.reset();
  (void)calls_once("first: Close");
}

TEST_F(FakeRuntime, ARendererThatDiesIsReplacedInTheSameWindow) {
  register_fake();
  ASSERT_TRUE(platform->web_views->start(start_options()));
  auto page = open("page", "http://127.0.0.1:1/index.html?label=renderer-dies&token=t", false);
  ASSERT_TRUE(page);
  (void)calls_once("page: Reload");
  ASSERT_TRUE(page->place({0, 0, 300, 200}));
  (void)calls_once("page: Bounds 0,0,300,200");
}

TEST_F(FakeRuntime, APageWhoseWindowTheDesktopMadeFillsThatWindowAndLeavesItToItsOwner) {
  register_fake();
  ASSERT_TRUE(platform->web_views->start(start_options()));
  const auto layer = platform->windows.create_window(
      {.class_name = "Orivane", .title = "layer", .rect = {0, 0, 640, 480}, .visible = true});
  ASSERT_TRUE(layer) << layer.error().message;
  auto page = platform->web_views->open({.label = "collection",
                                         .title = "collection",
                                         .address = "http://127.0.0.1:1/index.html?label=collection&token=t",
                                         .rect = {0, 0, 640, 480},
                                         .parent = *layer,
                                         .transparent = true});
  ASSERT_TRUE(page) << page.error().message;
  EXPECT_EQ((*page)->window(), *layer);
  (void)calls_once("layer: Navigate http://127.0.0.1:1/index.html?label=collection&token=t");
  EXPECT_FALSE(platform->windows.find_top_level("OrivanePage")) << "no window of the page's own";
  ASSERT_TRUE((*page)->place({0, 0, 800, 500}));
  (void)calls_once("layer: Bounds 0,0,800,500");
  page->reset();
  (void)calls_once("layer: Close");
  EXPECT_TRUE(platform->windows.info(*layer)) << "the owner's window outlives the page";
  (void)platform->windows.destroy_window(*layer);
}

TEST_F(FakeRuntime, TheRuntimeIsFoundWhereverItsLoaderWouldFindItAndTheProfileFolderOverrideIsHonoured) {
  TempFolder other_profile;
  struct Case {
    const char* name;
    std::function<void(FakeRuntime&)> arrange;
    std::string first_call;
    bool in_other_profile = false;
  } cases[] = {
      {"the per-user ClientState folder",
       [](FakeRuntime& t) {
         ASSERT_TRUE(t.platform->registry.write(RegistryRoot::current_user, user_state_key, "EBWebView",
                                                RegistryValue::string(t.fake_folder())));
       },
       first_environment},
      {"the machine-wide ClientState folder in the 32-bit view",
       [](FakeRuntime& t) {
         ASSERT_TRUE(t.platform->registry.write(RegistryRoot::local_machine, machine_state_key, "EBWebView",
                                                RegistryValue::string(t.fake_folder())));
       },
       first_environment},
      {"a fixed-version runtime named in the environment",
       [](FakeRuntime& t) { set_environment_variable("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", t.fake_folder()); },
       "runtime: environment kind 1 arguments --disable-features=msWebOOUI target 114.0.1823.32 language (none)"},
      {"the older registration, with the profile folder named in the environment",
       [&other_profile](FakeRuntime& t) {
         t.register_fake();
         set_environment_variable("WEBVIEW2_USER_DATA_FOLDER",
                                  t.platform->files.from_outside(other_profile.path().string()));
       },
       first_environment, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    unregister_fake();
    platform = std::move(make_platform()).value();  // a runtime starts once per platform
    c.arrange(*this);
    const auto started = platform->web_views->start(start_options());
    ASSERT_TRUE(started) << started.error().message;
    const auto log = c.in_other_profile ? other_profile / "calls.log" : profile / "calls.log";
    std::string text = read_text_file(log);
    EXPECT_EQ(core::take_line(text), c.first_call);
    std::filesystem::remove(log);
  }
}

TEST_F(FakeRuntime, WhenTheBrowserEndsEveryPageGetsANewViewInANewBrowserLoadedWithItsPage) {
  register_fake();
  std::mutex lock;
  std::vector<std::string> reported;
  auto options = start_options();
  options.report = [&](const std::string& line) {
    std::lock_guard guard(lock);
    reported.push_back(line);
  };
  ASSERT_TRUE(platform->web_views->start(options));
  auto first = open("first", "http://127.0.0.1:1/index.html?label=first&token=t", true);
  auto second = open("second", "http://127.0.0.1:1/index.html?label=second&token=t", false);
  ASSERT_TRUE(first && second);
  (void)calls_once("second: IsVisible 1");
  (void)calls_once("first: IsVisible 1");

  end_fake_browser(0);
  (void)calls_once("runtime: browser ended");
  ASSERT_TRUE(eventually([&] {
    const auto seen = calls();
    return count(seen, "first: Navigate http://127.0.0.1:1/index.html?label=first&token=t") == 2 &&
           count(seen, "second: Navigate http://127.0.0.1:1/index.html?label=second&token=t") == 2;
  })) << "every page is loaded again";
  auto seen = calls();
  EXPECT_EQ(count(seen, "runtime: environment"), 2u);
  EXPECT_EQ(count(seen, "first: CreateCoreWebView2Controller"), 2u);
  EXPECT_EQ(count(seen, "second: CreateCoreWebView2Controller"), 2u);
  EXPECT_EQ(count(seen, "first: DefaultBackgroundColor 0,0,0,0"), 2u) << "still transparent";
  EXPECT_TRUE(eventually([&] {
    std::lock_guard guard(lock);
    return std::find(reported.begin(), reported.end(), "webview: the pages are shown again") != reported.end();
  }));

  // A page opened afterwards comes from the new browser: the old one refuses views.
  auto third = open("third", "http://127.0.0.1:1/index.html?label=third&token=t", false);
  ASSERT_TRUE(third);
  (void)calls_once("third: Navigate http://127.0.0.1:1/index.html?label=third&token=t");
  ASSERT_TRUE(first->place({0, 0, 300, 200}));
  (void)calls_once("first: Bounds 0,0,300,200");
}

TEST_F(FakeRuntime, ABrowserThatCannotStartAgainIsTriedABoundedNumberOfTimesThenThePersonIsTold) {
  register_fake();
  std::mutex lock;
  std::vector<std::string> told;
  auto options = start_options();
  options.lost = [&](const std::string& message) {
    std::lock_guard guard(lock);
    told.push_back(message);
  };
  ASSERT_TRUE(platform->web_views->start(options));
  auto page = open("page", "http://127.0.0.1:1/index.html?label=page&token=t", false);
  ASSERT_TRUE(page);
  (void)calls_once("page: IsVisible 1");

  end_fake_browser(BrowserRecovery::attempts);
  ASSERT_TRUE(eventually([&] {
    std::lock_guard guard(lock);
    return !told.empty();
  })) << "the person is told";
  const auto seen = calls();
  EXPECT_EQ(count(seen, "runtime: environment refused"), static_cast<std::size_t>(BrowserRecovery::attempts));
  EXPECT_EQ(count(seen, "page: CreateCoreWebView2Controller"), 1u);
  std::lock_guard guard(lock);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("Microsoft Edge WebView2 Runtime 的浏览器进程已结束，且没能重新启动"), std::string::npos)
      << told[0];
}

// A view the runtime refuses, or fails to make, is asked for once more after a pause, and each failure is logged
// with the runtime's error; a page whose second try fails too stays blank, and the log says so.
TEST_F(FakeRuntime, AViewTheRuntimeRefusesOrFailsIsTriedOnceMoreWithTheFailureLogged) {
  register_fake();
  ASSERT_TRUE(platform->web_views->start(start_heard()));
  const struct {
    const char* label;
    int refused_at_once;
    int failed_later;
    const char* first_failure;
    bool loads;
  } cases[] = {
      {"refused", 1, 0, "the WebView2 Runtime refused it", true},
      {"failed", 0, 1, "the WebView2 Runtime could not make it", true},
      {"twice", 1, 1, "the WebView2 Runtime refused it", false},
  };
  std::vector<std::unique_ptr<WebViewWindow>> pages;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string label = c.label;
    fail_fake_views(c.refused_at_once, c.failed_later);
    pages.push_back(open(label, page_address(label), false));
    ASSERT_TRUE(pages.back()) << "a page's window does not wait for its view";
    if (c.loads) {
      (void)calls_once(label + ": Navigate " + page_address(label));
    } else {
      EXPECT_TRUE(
          eventually([&] { return reported_line("webview: twice: the page's view failed again (").has_value(); }));
    }
    EXPECT_EQ(count(calls(), label + ": CreateCoreWebView2Controller"), 2u);
    const auto first = reported_line("webview: " + label + ": the page's view failed (");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->starts_with("webview: " + label + ": the page's view failed (" + c.first_failure + ": "))
        << *first;
    EXPECT_TRUE(first->ends_with("); trying once more")) << *first;
  }
  std::lock_guard guard(heard_lock);
  EXPECT_TRUE(heard_messages.empty());
}

// One page's view refused in a restart does not fail the restart: the browser came back, every other page loads, the
// refused one is tried again on its own, and nobody is told the pages are lost.
TEST_F(FakeRuntime, ARestartInWhichOnePagesViewIsRefusedBringsThePagesBackAndTriesThatViewAgain) {
  register_fake();
  const auto pages = start_with_two_pages();
  ASSERT_EQ(pages.size(), 2u);

  fail_fake_views(1, 0);
  end_fake_browser(0);
  ASSERT_TRUE(eventually([&] {
    const auto seen = calls();
    return count(seen, "first: Navigate ") == 2 && count(seen, "second: Navigate ") == 2;
  })) << "every page is loaded again";
  const auto seen = calls();
  EXPECT_EQ(count(seen, "runtime: environment"), 2u) << "one restart";
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "first: CreateCoreWebView2Controller refused") +
                std::count(seen.begin(), seen.end(), "second: CreateCoreWebView2Controller refused"),
            1);
  EXPECT_TRUE(reported_line("webview: the pages are shown again"));
  EXPECT_FALSE(reported_line("webview: the browser did not start again"));
  const bool retried = reported_line("webview: first: the page's view failed (").has_value() ||
                       reported_line("webview: second: the page's view failed (").has_value();
  EXPECT_TRUE(retried);
  std::lock_guard guard(heard_lock);
  EXPECT_TRUE(heard_messages.empty());
}

// A restart in which every page's view failed was reported as "the pages are shown again" and left every page blank
// for good, telling nobody. It counts as failed: the browser is started again, and after the last attempt the person
// is told.
TEST_F(FakeRuntime, ARestartInWhichEveryViewFailsCountsAsFailedUntilThePersonIsTold) {
  register_fake();
  const auto pages = start_with_two_pages();
  ASSERT_EQ(pages.size(), 2u);

  fail_fake_views(2 * BrowserRecovery::attempts, 0);
  end_fake_browser(0);
  ASSERT_TRUE(eventually([&] {
    std::lock_guard guard(heard_lock);
    return !heard_messages.empty();
  })) << "the person is told";
  const auto seen = calls();
  EXPECT_EQ(count(seen, "runtime: environment"), 1u + BrowserRecovery::attempts);
  EXPECT_EQ(count(seen, "first: Navigate "), 1u);
  EXPECT_FALSE(reported_line("webview: the pages are shown again"));
  EXPECT_TRUE(reported_line("webview: the browser did not start again: every page's view failed ("));
  EXPECT_TRUE(reported_line("webview: gave up bringing the pages back"));
  std::lock_guard guard(heard_lock);
  ASSERT_EQ(heard_messages.size(), 1u);
  EXPECT_NE(heard_messages[0].find("every page's view failed"), std::string::npos) << heard_messages[0];
}

// Regression: a page opened while the browser restarted, after the new browser had been asked for the views of the
// pages open then and before the first came, never got a view: the settings window, opened because the pages went
// blank, stayed blank until it was closed and opened again. It gets its view once the restart succeeds.
TEST_F(FakeRuntime, APageOpenedWhileTheBrowserRestartsGetsItsViewOnceTheRestartSucceeds) {
  register_fake();
  const auto pages = start_with_two_pages();
  ASSERT_EQ(pages.size(), 2u);

  hold_fake_views(true);
  end_fake_browser(0);
  ASSERT_TRUE(eventually([&] {
    const auto seen = calls();
    return count(seen, "first: CreateCoreWebView2Controller") == 2 &&
           count(seen, "second: CreateCoreWebView2Controller") == 2;
  })) << "the new browser was asked for the open pages' views";
  auto settings = platform->web_views->open(settings_setup());
  ASSERT_TRUE(settings) << settings.error().message;
  EXPECT_FALSE(reported_line("webview: the pages are shown again")) << "the restart waits for its views";

  hold_fake_views(false);
  (void)calls_once("settings: Navigate " + page_address("settings"));
  EXPECT_TRUE(reported_line("webview: the pages are shown again"));
  const auto seen = calls();
  EXPECT_EQ(count(seen, "settings: CreateCoreWebView2Controller"), 1u);
  EXPECT_EQ(count(seen, "first: Navigate "), 2u);
  EXPECT_EQ(count(seen, "second: Navigate "), 2u);
}

// An update of the runtime installs a new version in a folder of its own (and removes the old one once nothing uses
// it): the browser started again after its end comes from the runtime found then, not the one found at the start.
TEST_F(FakeRuntime, ARestartAfterAnUpdateStartsTheBrowserFromTheRuntimeFoundThen) {
  constexpr const char* updated_version = "130.0.2849.80";
  TempFolder updated;
  std::filesystem::copy(std::filesystem::path(FAKE_WEBVIEW2_LOCATION) / FAKE_WEBVIEW2_VERSION,
                        updated / updated_version, std::filesystem::copy_options::recursive);
  register_fake();
  ASSERT_TRUE(platform->web_views->start(start_heard()));
  auto page = open("page", page_address("page"), false);
  ASSERT_TRUE(page);
  (void)calls_once("page: Navigate " + page_address("page"));
  EXPECT_EQ(count(calls(), std::string("runtime: version ") + FAKE_WEBVIEW2_VERSION), 1u);

  ASSERT_TRUE(
      platform->registry.write(RegistryRoot::current_user, client_key, "pv", RegistryValue::string(updated_version)));
  ASSERT_TRUE(platform->registry.write(RegistryRoot::current_user, client_key, "location",
                                       RegistryValue::string(platform->files.from_outside(updated.path().string()))));
  end_fake_browser(0);
  ASSERT_TRUE(eventually([&] { return count(calls(), "page: Navigate ") == 2; })) << "the page is loaded again";
  const auto seen = calls();
  EXPECT_EQ(count(seen, std::string("runtime: version ") + updated_version), 1u);
  EXPECT_EQ(count(seen, std::string("runtime: version ") + FAKE_WEBVIEW2_VERSION), 1u);
  const auto moved = reported_line("webview: the browser starts from ");
  ASSERT_TRUE(moved);
  EXPECT_NE(moved->find(updated_version), std::string::npos) << *moved;
}

// The layer's window keeps its own procedure: the page follows its moves (the runtime places drop-downs and the
// input method's window by it) and hears Alt+F4 on it, which never destroys the window under the layer.
TEST_F(FakeRuntime, APageInTheLayersWindowFollowsItsMovesAndHearsRequestsToClose) {
  register_fake();
  ASSERT_TRUE(platform->web_views->start(start_options()));
  const auto layer = platform->windows.create_window(
      {.class_name = "OrivanePopup", .title = "runbar", .rect = {0, 0, 440, 360}, .visible = true});
  ASSERT_TRUE(layer) << layer.error().message;
  std::atomic<int> close_requests{0};
  auto page = platform->web_views->open({.label = "runbar",
                                         .title = "runbar",
                                         .address = "http://127.0.0.1:1/index.html?label=runbar&token=t",
                                         .rect = {0, 0, 440, 360},
                                         .parent = *layer,
                                         .transparent = true,
                                         .close_requested = [&close_requests] { ++close_requests; }});
  ASSERT_TRUE(page) << page.error().message;
  (void)calls_once("runbar: Navigate http://127.0.0.1:1/index.html?label=runbar&token=t");

  ASSERT_TRUE(platform->windows.set_rect(*layer, {300, 200, 740, 560}));
  (void)calls_once("runbar: NotifyParentWindowPositionChanged");

  send(*layer, close_message);
  EXPECT_TRUE(eventually([&] { return close_requests == 1; }));
  EXPECT_TRUE(platform->windows.info(*layer)) << "the layer's window outlives Alt+F4";

  page->reset();
  send(*layer, close_message);
  EXPECT_TRUE(platform->windows.info(*layer)) << "a window of the program's own closes only when it says so";
  EXPECT_EQ(close_requests, 1) << "the closed page hears nothing";
  (void)platform->windows.destroy_window(*layer);
}

// An undecorated page that can be resized (the settings window): the sizing frame at its edges, its client area
// the size asked for, a smallest size at the window's DPI, Alt+F4 asking the shell, a move on the page's request.
TEST_F(FakeRuntime, AnUndecoratedResizableWindowKeepsItsSizingFrameAndSmallestSize) {
  register_fake();
  ASSERT_TRUE(platform->web_views->start(start_options()));
  std::atomic<int> close_requests{0};
  auto setup = settings_setup();
  setup.close_requested = [&close_requests] { ++close_requests; };
  auto made = platform->web_views->open(setup);
  ASSERT_TRUE(made) << made.error().message;
  auto& window = *made;
  (void)calls_once("settings: Bounds 0,0,880,620");
  const auto info = platform->windows.info(window->window());
  ASSERT_TRUE(info);
  EXPECT_NE(info->style & sizing_frame, 0u);
  EXPECT_EQ(info->style & window_style::caption, window_style::caption);

  SizeLimits limits{};
  send(window->window(), min_max_info, reinterpret_cast<std::int64_t>(&limits));
  const std::int32_t frame_width = info->rect.width() - 880;
  const std::int32_t frame_height = info->rect.height() - 620;
  EXPECT_EQ(limits.min_track.x, 720 + frame_width) << "at 96 DPI";
  EXPECT_EQ(limits.min_track.y, 520 + frame_height);

  ASSERT_TRUE(window->place({50, 60, 850, 660}));
  (void)calls_once("settings: Bounds 0,0,800,600");

  send(window->window(), close_message);
  EXPECT_TRUE(eventually([&] { return close_requests == 1; }));
  EXPECT_TRUE(platform->windows.info(window->window())) << "the shell closes it, as the page's close button does";

  // No button is held: nothing moves, and the window thread goes on.
  EXPECT_TRUE(window->begin_move());
  ASSERT_TRUE(window->place({60, 60, 860, 660}));
}

// Windows minimises a page's window by itself (Win+D, Win+Down, its taskbar button): the page host hears it, and
// showing the window again restores it in front of the window that came meanwhile, active, and says so.
TEST_F(FakeRuntime, AWindowTheSystemMinimisedIsHeardAndShowingItAgainRestoresItInFront) {
  register_fake();
  ASSERT_TRUE(platform->web_views->start(start_options()));
  std::mutex lock;
  std::vector<PageWindowChange> changes;
  const auto heard = [&](PageWindowChange change) {
    std::lock_guard guard(lock);
    return std::count(changes.begin(), changes.end(), change);
  };
  auto setup = settings_setup();
  setup.focused = true;
  setup.system_changed = [&](PageWindowChange change) {
    std::lock_guard guard(lock);
    changes.push_back(change);
  };
  auto made = platform->web_views->open(setup);
  ASSERT_TRUE(made) << made.error().message;
  const auto window = (*made)->window();
  (void)calls_once("settings: Navigate " + page_address("settings"));
  const auto minimised = [&] { return (platform->windows.info(window)->style & window_style::minimize) != 0; };

  ASSERT_TRUE(
      platform->notify_area.send_message(window, system_command, minimise_command, 0, std::chrono::seconds(20)));
  EXPECT_TRUE(minimised());
  EXPECT_TRUE(eventually([&] { return heard(PageWindowChange::minimised) == 1; }));
  // Beside the page's window, not over it: Wine stacks a window in front of those its exposed area meets when its
  // thread handles the display's expose event, and on a busy machine the other window's first one may come after the
  // page's window was restored, putting it back in front for good, which Windows never does.
  const auto other = platform->windows.create_window(
      {.class_name = "OrivaneOther", .title = "other", .rect = {1000, 100, 1600, 700}, .visible = true});
  ASSERT_TRUE(other) << other.error().message;
  const auto in_front_of = [&](WindowHandle front, WindowHandle back) {
    const auto order = platform->windows.top_level_windows();
    return std::find(order.begin(), order.end(), front) < std::find(order.begin(), order.end(), back);
  };
  // Wine stacks a newly shown window as the display's events about it arrive, which may be later on a busy machine.
  ASSERT_TRUE(eventually([&] { return in_front_of(*other, window); }));
  {
    std::lock_guard guard(lock);
    changes.clear();
  }

  ASSERT_TRUE((*made)->show(true));
  EXPECT_FALSE(minimised());
  EXPECT_TRUE(platform->windows.is_visible(window));
  EXPECT_TRUE(eventually([&] { return in_front_of(window, *other); })) << "in front of the window that came meanwhile";
  EXPECT_TRUE(
      eventually([&] { return heard(PageWindowChange::restored) == 1 && heard(PageWindowChange::activated) > 0; }));
  EXPECT_EQ(platform->windows.foreground(), window);
  (void)platform->windows.destroy_window(*other);
}

}  // namespace
}  // namespace orivane::platform
