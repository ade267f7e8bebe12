/*
 * Checks the collection pop-up from its request to the release of its idle window. show_collection
 * checks the point and size, stores the payload, shows the window and sends collection-state;
 * close_collection hides the window, forgets the payload and sends collection-closed. The
 * PopupLifetime tests then follow the hidden window on a manual clock: its web view is parked
 * after 400 ms and the window destroyed after five minutes, unless it is shown again first. The
 * stored payload marks the collection as open, and a generation number per window tells a new show
 * from an earlier one. Window work finishes later than the call, so tests settle before they read
 * most results.
 */
#include "overlay/collection.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/log.hpp"
#include "overlay/own_window.hpp"
#include "overlay/popup_lifetime.hpp"
#include "support/recording_web_views.hpp"
#include "webshell/webview_page_host.hpp"
#include "window_layer/layer_fixture.hpp"

namespace orivane::testing {
namespace {

namespace ex_style = platform::window_ex_style;
using overlay::close_collection;
using overlay::CollectionRequest;
using overlay::keyboard_focus;
using overlay::show_collection;
using overlay::window_generation;
using namespace std::chrono_literals;

// The second monitor's 144 dpi is 1.5 times the usual 96, so a test can tell physical pixels from
// scaled units.
const json::array two_monitors{monitor_record("\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, {0, 0, 1920, 1032}, 96, true),
                               monitor_record("\\\\.\\DISPLAY2", {1920, 0, 3840, 1080}, {1920, 0, 3840, 1080}, 144)};

CollectionRequest request(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h, bool focus = false) {
  return {.x = x, .y = y, .w = w, .h = h, .focus = focus, .payload = json::object{{"seq", 1}, {"x", 12}}};
}

// Listens as the page overlay-0, so a test can check which events the collection sends as well as
// what its window does.
struct CollectionFixture : LayerFixture {
  CollectionFixture() {
    set_monitors(two_monitors);
    ears.emplace(app, "overlay-0");
  }
  // The events the pages heard since the last call.
  std::vector<std::pair<std::string, json::value>> heard() {
    // The marker is sent last and ends the reading, so a test that expects no event gets an empty
    // list instead of waiting for one. Events already read are not returned again.
    app.emit_to("overlay-0", "marker", nullptr);
    return ears->events_until("marker");
  }
  std::optional<json::value> payload() { return state.collection_payload.copy(); }
  // emplace_object replaces the whole failures object, so a second call drops the failure planted
  // by the first.
  void fail(std::string operation) {
    world.edit([&](json::object& s) {
      s["failures"].emplace_object()[operation] = json::object{{"code", 5}, {"message", "Access is denied."}};
    });
  }
  // Optional because it is built only after the monitors are set. As a member of the derived type
  // it is destroyed before the base that holds the app it listens to.
  std::optional<PageEars> ears;
};

std::vector<std::string> names(const std::vector<std::pair<std::string, json::value>>& events) {
  std::vector<std::string> out;
  for (const auto& [name, payload] : events) out.push_back(name);
  return out;
}

TEST(ShowCollection, ThePointPicksTheMonitorAndTheSizeMustFitIt) {
  // The exact texts are part of the check: the first says that the collection window's monitor is
  // unavailable, the second that its size is invalid.
  const std::string no_monitor = "集合窗口所在显示器不可用";
  const std::string bad_size = "集合窗口尺寸无效";
  struct Case {
    CollectionRequest request;
    std::optional<std::string> refused;
  } cases[] = {
      {request(0, 0, 100, 100), std::nullopt},    {request(1919, 1079, 300, 200), std::nullopt},
      {request(1920, 0, 300, 200), std::nullopt},  // the right edge belongs to the next monitor
      {request(3840, 10, 300, 200), no_monitor},  {request(-1, 10, 300, 200), no_monitor},
      {request(10, 1080, 300, 200), no_monitor},  {request(10, 10, 99, 200), bad_size},
      {request(10, 10, 200, 99), bad_size},       {request(10, 10, 1920, 200), bad_size},
      {request(10, 10, 1919, 200), std::nullopt}, {request(10, 10, 200, 1080), bad_size},
      {request(10, 10, 200, 1079), std::nullopt},
  };
  // The left and top edges belong to a monitor, the right and bottom ones do not: x 1919 is on the
  // first, 1920 on the second, 3840 on none. Each side must be at least 100 and smaller than the
  // monitor's, so 1919 passes and 1920 is refused. Only the point must lie on the monitor: 300 by
  // 200 at 1919, 1079 is accepted though it reaches past the edges.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.request.x) + "," + std::to_string(c.request.y) + " " + std::to_string(c.request.w) +
                 "x" + std::to_string(c.request.h));
    // A new fixture for each case, since a refusal must leave no window, payload or event, and an
    // earlier case would have left all three.
    CollectionFixture fixture;
    const auto shown = show_collection(fixture.desktop, c.request);
    fixture.settle();
    const auto events = fixture.heard();
    if (c.refused) {
      ASSERT_FALSE(shown);
      EXPECT_EQ(shown.error().message, *c.refused);
      EXPECT_FALSE(fixture.payload());
      EXPECT_FALSE(fixture.app.windows().get("collection"));
      EXPECT_FALSE(overlay::native_window(fixture.state, "collection"));
      EXPECT_TRUE(events.empty());
      continue;
    }
    ASSERT_TRUE(shown) << shown.error().message;
    EXPECT_EQ(fixture.payload(), c.request.payload);
    ASSERT_EQ(names(events), std::vector<std::string>{"collection-state"});
    EXPECT_EQ(events[0].second, c.request.payload);
    // The native rectangle keeps the requested physical pixels, while the page holds scaled units:
    // x 1920 and width 300 on the second monitor become 1280 and 200.
    const auto rect = fixture.native("collection").at("rect");
    EXPECT_EQ(rect, (json::array{c.request.x, c.request.y, c.request.x + static_cast<std::int32_t>(c.request.w),
                                 c.request.y + static_cast<std::int32_t>(c.request.h)}));
    const auto page = *fixture.app.windows().get("collection");
    const double scale = c.request.x >= 1920 ? 1.5 : 1.0;
    EXPECT_EQ(page.position.x, c.request.x / scale);
    EXPECT_EQ(page.size.width, c.request.w / scale);
    EXPECT_EQ(page.options.title(), "Orivane Collection");
    EXPECT_TRUE(page.options.always_on_top());
  }
}

// Each combination must end with the same rectangle, styles and owner; only the foreground window
// and the number of events differ. A show without focus must leave the other window in front, yet
// the collection must not keep no_activate.
TEST(ShowCollection, TheFourPathsOfVisibilityAndFocus) {
  struct Case {
    bool visible_before;
    bool focus;
  } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.visible_before ? "visible" : "hidden") + (c.focus ? ", focus" : ", no focus"));
    CollectionFixture fixture;
    auto& windows = fixture.world.platform().windows;
    const auto other = fixture.other_window("Notepad", {100, 100, 600, 600});
    if (c.visible_before) {
      ASSERT_TRUE(show_collection(fixture.desktop, request(10, 10, 400, 300)));
    }
    // Set after the optional first show, so that the foreground checked at the end is the work of
    // the second show alone.
    ASSERT_TRUE(windows.set_foreground(other));

    ASSERT_TRUE(show_collection(fixture.desktop, request(20, 30, 500, 400, c.focus)));
    fixture.settle();
    const auto collection = *overlay::native_window(fixture.state, "collection");
    const auto native = fixture.native("collection");
    EXPECT_TRUE(native.at("visible").as_bool());
    EXPECT_EQ(native.at("rect"), (json::array{20, 30, 520, 430}));
    EXPECT_EQ(fixture.ex_style("collection") & (ex_style::no_activate | ex_style::tool_window | ex_style::app_window),
              ex_style::tool_window);
    // Progman is the desktop's own top-level window, so the collection belongs to the desktop
    // layer.
    EXPECT_EQ(native.at("owner").to_number<std::uint64_t>(), windows.find_top_level("Progman")->value);
    EXPECT_EQ(windows.foreground(), c.focus ? collection : other);
    EXPECT_EQ(fixture.app.windows().get("collection")->focused, c.focus);
    // The events are read only here, so a case that was visible before also holds the event of its
    // first show.
    EXPECT_EQ(names(fixture.heard()), std::vector<std::string>(c.visible_before ? 2 : 1, "collection-state"));
  }
}

// Turning focus on clears no_activate and takes the foreground. Turning it off sets the style
// again and hands the foreground to Progman, so that typing does not stay with a window that
// should no longer receive it.
TEST(KeyboardFocus, OnTakesTheForegroundAndOffGivesItToTheDesktop) {
  CollectionFixture fixture;
  auto& windows = fixture.world.platform().windows;
  ASSERT_TRUE(show_collection(fixture.desktop, request(10, 10, 400, 300)));
  const auto collection = *overlay::native_window(fixture.state, "collection");

  keyboard_focus(fixture.desktop, "collection", true);
  fixture.settle();
  EXPECT_EQ(windows.foreground(), collection);
  EXPECT_EQ(fixture.ex_style("collection") & ex_style::no_activate, 0u);
  EXPECT_TRUE(fixture.app.windows().get("collection")->focused);

  keyboard_focus(fixture.desktop, "collection", false);
  EXPECT_EQ(fixture.ex_style("collection") & ex_style::no_activate, ex_style::no_activate);
  EXPECT_EQ(windows.foreground(), windows.find_top_level("Progman"));

  // A window without a native window of ours is left alone.
  keyboard_focus(fixture.desktop, "settings", true);
  EXPECT_EQ(windows.foreground(), windows.find_top_level("Progman"));
}

// Placing and showing come after the window is built, so a failure there has to undo an open
// collection: the payload is forgotten and the pages hear collection-closed. The window itself
// remains, which is why its style can still be read.
TEST(ShowCollection, AFailureOnceTheWindowExistsClosesTheCollection) {
  struct Case {
    std::string failing;
    bool focus;
  } cases[] = {{"windows.set_rect", false}, {"windows.show", false}, {"windows.show", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failing);
    CollectionFixture fixture;
    fixture.fail(c.failing);
    const auto shown = show_collection(fixture.desktop, request(10, 10, 400, 300, c.focus));
    fixture.settle();
    ASSERT_FALSE(shown);
    EXPECT_EQ(shown.error().message, "Access is denied.");
    EXPECT_FALSE(fixture.payload());
    // Only the last event is compared, because a collection-state may come before it.
    EXPECT_EQ(names(fixture.heard()).back(), "collection-closed");
    EXPECT_EQ(fixture.ex_style("collection") & ex_style::no_activate, 0u)
        << "a window left never to be activated could not take typing later";
  }
}

// Here the window never came to exist and no collection-state was sent, so a collection-closed
// would have nothing to answer.
TEST(ShowCollection, AFailedBuildForgetsThePayloadWithoutClosedEvent) {
  CollectionFixture fixture;
  fixture.fail("windows.create_window");
  const auto shown = show_collection(fixture.desktop, request(10, 10, 400, 300));
  ASSERT_FALSE(shown);
  EXPECT_EQ(shown.error().message, "Access is denied.");
  EXPECT_FALSE(fixture.payload());
  EXPECT_TRUE(fixture.heard().empty());
}

// Three closes around one show give a single collection-closed. Closing only hides the window, so
// its native record is still there to be read.
TEST(HideCollection, OnlyAnOpenCollectionSendsClosed) {
  CollectionFixture fixture;
  close_collection(fixture.desktop);  // never shown: nothing to hide, nothing to say
  ASSERT_TRUE(show_collection(fixture.desktop, request(10, 10, 400, 300)));
  close_collection(fixture.desktop);
  close_collection(fixture.desktop);
  fixture.settle();
  EXPECT_EQ(names(fixture.heard()), (std::vector<std::string>{"collection-state", "collection-closed"}));
  EXPECT_FALSE(fixture.payload());
  EXPECT_FALSE(fixture.native("collection").at("visible").as_bool());
  EXPECT_FALSE(fixture.app.windows().get("collection")->visible);
}

// The pop-up lifetime on the timer service's ManualClock.
class PopupLifetime : public ::testing::Test {
 protected:
  // One log serves the whole suite, and the clock value in its name keeps separate runs apart.
  // Since the tests share it, a test compares line counts before and after instead of expecting a
  // fixed number.
  static void SetUpTestSuite() {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    log_path = std::filesystem::temp_directory_path() / ("orivane-layer-log-" + std::to_string(stamp));
    core::set_log_path(log_path);
  }
  // The error_code form does not throw when the file cannot be removed, so cleaning up cannot fail
  // the suite.
  static void TearDownTestSuite() {
    std::error_code ignored;
    std::filesystem::remove(log_path, ignored);
  }

  // Advances the clock and waits until every task that came due has run and its window work is done.
  void advance(std::chrono::steady_clock::duration step) {
    fixture.clock.advance(step);
    std::promise<void> ran;
    // Scheduled after the clock has moved, this task falls due behind those the step released, so
    // its run shows that they are done. It uses a local promise by reference, which the wait below
    // keeps alive until then.
    fixture.state.timers.schedule_after(0s, [&ran] { ran.set_value(); });
    ran.get_future().wait();
    fixture.settle();
  }
  webshell::WebViewState webview() { return fixture.app.windows().get("collection")->webview; }
  // Counts the log lines which say that the idle collection was released. The search text must
  // match the program's message exactly: a changed wording would count as no release.
  std::size_t release_lines() {
    std::ifstream file(log_path);
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    std::size_t count = 0;
    for (auto at = all.find("webmem: collection 闲置，已释放"); at != std::string::npos;
         at = all.find("webmem: collection 闲置，已释放", at + 1))
      ++count;
    return count;
  }

  static inline std::filesystem::path log_path;
  CollectionFixture fixture;
};

// The generation is 0 before the first show and rises with each one, also when the window is
// already visible. The web view is resumed each time too.
TEST_F(PopupLifetime, EachShowBumpsTheGenerationAndWakesTheWebView) {
  EXPECT_EQ(window_generation(fixture.state, "collection"), 0u);
  ASSERT_TRUE(show_collection(fixture.desktop, request(10, 10, 400, 300)));
  EXPECT_EQ(window_generation(fixture.state, "collection"), 1u);
  ASSERT_TRUE(show_collection(fixture.desktop, request(10, 10, 400, 300)));
  EXPECT_EQ(window_generation(fixture.state, "collection"), 2u);
  fixture.settle();
  EXPECT_EQ(webview().resumes, 2u);
  EXPECT_TRUE(webview().visible);
  EXPECT_EQ(webview().memory_target, webshell::MemoryTarget::normal);
}

// The first hide would park at 400 ms. The window is shown at 300 ms, and at 500 ms it must still
// be awake. The second hide, at 500 ms, parks at 900 ms. A single suspend at the end proves that
// the earlier one was dropped and not merely undone.
TEST_F(PopupLifetime, AHiddenWebViewIsParkedUnlessShownAgainWithinTheDelay) {
  ASSERT_TRUE(show_collection(fixture.desktop, request(10, 10, 400, 300)));
  close_collection(fixture.desktop);
  advance(300ms);
  ASSERT_TRUE(show_collection(fixture.desktop, request(10, 10, 400, 300)));
  advance(200ms);
  EXPECT_FALSE(webview().suspended) << "the park of the earlier hide must not suspend a window shown again";
  EXPECT_TRUE(webview().visible);

  close_collection(fixture.desktop);
  advance(400ms);
  EXPECT_TRUE(webview().suspended);
  EXPECT_FALSE(webview().visible);
  EXPECT_EQ(webview().memory_target, webshell::MemoryTarget::low);
  EXPECT_EQ(webview().suspends, 1u);
}

// The first hide would release the window at 300 s, but a show and a second hide at 299 s move
// that to 599 s. At 301 s the window must still exist; at 601 s it is gone.
TEST_F(PopupLifetime, AWindowHiddenForFiveMinutesIsDestroyedOnceAndLogged) {
  const std::size_t lines_before = release_lines();
  ASSERT_TRUE(show_collection(fixture.desktop, request(10, 10, 400, 300)));
  close_collection(fixture.desktop);
  advance(299s);
  ASSERT_TRUE(show_collection(fixture.desktop, request(10, 10, 400, 300)));
  close_collection(fixture.desktop);
  advance(2s);
  EXPECT_TRUE(fixture.app.windows().get("collection")) << "shown again since the first hide";
  advance(300s);
  EXPECT_FALSE(fixture.app.windows().get("collection"));
  EXPECT_FALSE(overlay::native_window(fixture.state, "collection"));
  EXPECT_EQ(release_lines(), lines_before + 1);

  // The next show builds it afresh.
  ASSERT_TRUE(show_collection(fixture.desktop, request(10, 10, 400, 300)));
  fixture.settle();
  EXPECT_TRUE(fixture.app.windows().get("collection")->visible);
}

// Guards against every hide leaving its own five-minute entry on the timer service.
TEST_F(PopupLifetime, HidesAndShowsLeaveAtMostOneReleaseWaiting) {
  // The clock stands still during the rounds, so entries left by earlier hides would still be
  // waiting when they are counted.
  for (int round = 0; round < 20; ++round) {
    ASSERT_TRUE(show_collection(fixture.desktop, request(10, 10, 400, 300)));
    close_collection(fixture.desktop);
  }
  advance(1s);  // the parks have run
  EXPECT_EQ(fixture.state.timers.waiting(), 1u);
  ASSERT_TRUE(show_collection(fixture.desktop, request(10, 10, 400, 300)));
  advance(1s);
  // Two seconds have passed in all, far short of five minutes, so the release was cancelled by the
  // show and did not simply run.
  EXPECT_EQ(fixture.state.timers.waiting(), 0u);
}

// The release is called directly with a current generation, so the generation alone cannot stop
// it. In the first half the stored payload has to; in the second a show runs against it.
TEST_F(PopupLifetime, TheReleaseNeverTakesAWindowThatIsOpenOrBeingShown) {
  ASSERT_TRUE(show_collection(fixture.desktop, request(10, 10, 400, 300)));
  const auto generation = window_generation(fixture.state, "collection");
  // Hidden without closing (the page hid itself) while the payload says the collection is open.
  ASSERT_TRUE(overlay::show_own_window(fixture.desktop, "collection", platform::Visibility::hidden));
  overlay::release_idle_window(fixture.desktop, "collection", generation);
  fixture.settle();
  EXPECT_TRUE(fixture.app.windows().get("collection"));

  // A release and a show racing: whichever wins, the show ends with a visible window.
  close_collection(fixture.desktop);
  // Read after the close, so that the release is a valid one and really competes with the show.
  const auto closed_generation = window_generation(fixture.state, "collection");
  std::thread release([&] { overlay::release_idle_window(fixture.desktop, "collection", closed_generation); });
  const auto shown = show_collection(fixture.desktop, request(10, 10, 400, 300));
  // Joined before the assertions: a failed ASSERT returns at once, and destroying a thread that is
  // still joinable ends the program.
  release.join();
  fixture.settle();
  ASSERT_TRUE(shown);
  ASSERT_TRUE(fixture.app.windows().get("collection"));
  EXPECT_TRUE(fixture.app.windows().get("collection")->visible);
  EXPECT_TRUE(fixture.native("collection").at("visible").as_bool());
}

// The lifetime's steps reach a web view the system shows natively, on the program's clock.
TEST_F(PopupLifetime, TheNativeWebViewIsParkedAfterTheDelayWokenOnShowAndDestroyedWhenIdle) {
  // Shared because the host gets only a reference to the views. The last callback's capture keeps
  // them alive with it.
  auto views = std::make_shared<testing_support::RecordingWebViews>();
  auto host = std::make_shared<webshell::WebViewPageHost>(
      *views,
      [](const webshell::WindowState&) {
        return platform::Rect{10, 10, 410, 310};
      },
      [views](const std::string&) {});  // keeps the views as long as the host's windows
  // Set on the main loop, and settled before the first show, so that the collection is built
  // through this host.
  fixture.app.on_main_loop([&] { fixture.app.set_page_host(host); });
  fixture.settle();
  const auto steps = [&] {
    fixture.settle();
    std::vector<std::string> seen;
    for (const auto& call : views->calls) {
      for (const char* step : {"wake", "park", "show", "hide", "destroy"}) {
        // Only exact matches count, so the longer "open collection ..." call is left out. The
        // calls are never cleared, and each list therefore holds all steps since the start.
        if (call == std::string("collection ") + step) seen.push_back(step);
      }
    }
    return seen;
  };
  using Steps = std::vector<std::string>;

  ASSERT_TRUE(show_collection(fixture.desktop, request(10, 10, 400, 300)));
  EXPECT_EQ(steps(), (Steps{"wake", "show"}));
  // Shown in the window the desktop made for it, not in one of its own.
  const auto native = overlay::native_window(fixture.state, "collection");
  ASSERT_TRUE(native);
  EXPECT_TRUE(
      views->calls.front().starts_with("open collection ") &&
      views->calls.front().ends_with(" hidden frameless transparent tool topmost in " + std::to_string(native->value)))
      << views->calls.front();
  close_collection(fixture.desktop);
  // 399 ms and then 1 ms pin the delay to exactly 400 ms. The 299 s and 1 s below do the same for
  // the five minutes.
  advance(399ms);
  EXPECT_EQ(steps(), (Steps{"wake", "show", "hide"}));
  advance(1ms);
  EXPECT_EQ(steps(), (Steps{"wake", "show", "hide", "park"}));
  ASSERT_TRUE(show_collection(fixture.desktop, request(10, 10, 400, 300)));
  close_collection(fixture.desktop);
  advance(299s);
  EXPECT_EQ(steps(), (Steps{"wake", "show", "hide", "park", "wake", "show", "hide", "park"}));
  advance(1s);
  EXPECT_EQ(steps().back(), "destroy");
}

}  // namespace
}  // namespace orivane::testing
