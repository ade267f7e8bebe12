/*
 * Drives the Alt dispatcher against a fake desktop and records what it emits and logs. The table
 * sends one event per case through dispatch_alt_event with the QA log off; a separate test turns
 * the log on. The last test runs the watcher loop on the test's own thread, so a loop that failed
 * to end would hang it.
 */
#include "input/alt_dispatch.hpp"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace orivane::input {
namespace {

constexpr platform::WindowHandle desktop_view{0x100}, overlay{0x300}, settings{0x400}, rename_box{0x500};

// Stands in for the system: tests set the public fields before dispatching, then read emitted and
// lines. The defaults describe a plain desktop in front, with no menu open and no focused control.
class FakeDispatch final : public AltDispatchEnvironment {
 public:
  std::optional<platform::WindowHandle> current = desktop_view;
  bool menu_open = false;
  std::optional<platform::WindowHandle> focus;
  bool gui_info_fails = false;
  bool stopping = false;
  std::vector<std::string> emitted;
  std::vector<std::string> lines;

  bool shutting_down() override { return stopping; }
  std::optional<platform::WindowHandle> foreground() override { return current; }
  // Only the overlay and settings windows have a label; the desktop view gets none, as a window
  // without a page of ours would.
  std::optional<std::string> page_label(platform::WindowHandle window) override {
    if (window == overlay) return "overlay-0";
    if (window == settings) return "settings";
    return std::nullopt;
  }
  core::Result<platform::GuiThreadInfo> gui_thread_of(platform::WindowHandle) override {
    if (gui_info_fails) return core::Error{87, "not a GUI thread"};
    // With no focus set, the answer holds an empty handle rather than an error.
    return platform::GuiThreadInfo{menu_open, focus.value_or(platform::WindowHandle{})};
  }
  std::string window_class(platform::WindowHandle window) override {
    return window == rename_box ? "Edit" : "SysListView32";
  }
  // Events are kept as label:event, and those sent to all pages use * as the label, so one text
  // shows both target and event.
  void emit_to(const std::string& label, std::string_view event) override {
    emitted.push_back(label + ":" + std::string(event));
  }
  void emit_all(std::string_view event) override { emitted.push_back("*:" + std::string(event)); }
  void log(const std::string& line) override { lines.push_back(line); }
};

// An event marked as trigger and eligible, with down and other both false.
AltEvent trigger_on(platform::WindowHandle window) { return {window, true, false, true, false}; }

struct Case {
  std::string name;
  std::function<void(FakeDispatch&)> setup;
  AltEvent event;
  std::string emitted;
};
// Makes GoogleTest print the case's name in a failure instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Dispatcher : public ::testing::TestWithParam<Case> {};

TEST_P(Dispatcher, DeliversTheCommand) {
  FakeDispatch environment;
  if (GetParam().setup) GetParam().setup(environment);
  dispatch_alt_event(GetParam().event, environment, false);
  std::string emitted;
  for (const auto& event : environment.emitted) emitted += (emitted.empty() ? "" : " ") + event;
  EXPECT_EQ(emitted, GetParam().emitted);
  EXPECT_TRUE(environment.lines.empty());
}

// An empty text means that nothing may be emitted. The failed query still toggles, so only a menu
// or edit field actually seen holds the command back. In foreground_moved_meanwhile the event
// names the desktop but the overlay is now in front, so neither gets it.
const Case cases[] = {
    {"desktop_toggles_collection", nullptr, trigger_on(desktop_view), "*:toggle-collection"},
    {"own_window_gets_native_bare_alt", [](FakeDispatch& d) { d.current = overlay; }, trigger_on(overlay),
     "overlay-0:native-bare-alt"},
    {"settings_gets_nothing", [](FakeDispatch& d) { d.current = settings; }, trigger_on(settings), ""},
    {"menu_open_keeps_alt", [](FakeDispatch& d) { d.menu_open = true; }, trigger_on(desktop_view), ""},
    {"renaming_keeps_alt", [](FakeDispatch& d) { d.focus = rename_box; }, trigger_on(desktop_view), ""},
    {"focus_elsewhere_toggles", [](FakeDispatch& d) { d.focus = desktop_view; }, trigger_on(desktop_view),
     "*:toggle-collection"},
    {"failed_thread_query_toggles", [](FakeDispatch& d) { d.gui_info_fails = true; }, trigger_on(desktop_view),
     "*:toggle-collection"},
    {"foreground_moved_meanwhile", [](FakeDispatch& d) { d.current = overlay; }, trigger_on(desktop_view), ""},
    {"not_a_trigger", nullptr, AltEvent{desktop_view, false, true, true, false}, ""},
};

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, Dispatcher, ::testing::ValuesIn(cases),
                         [](const auto& param_info) { return param_info.param.name; });

TEST(DispatcherQa, LogsEveryEventButActsOnlyOnTriggers) {
  FakeDispatch environment;
  environment.current = platform::WindowHandle{0x1abc};
  // The log gives the event's window in decimal and the current one in hex: 0x1abc is 6844.
  dispatch_alt_event(AltEvent{platform::WindowHandle{0x1abc}, false, true, false, true}, environment, true);
  ASSERT_EQ(environment.lines.size(), 1u);
  EXPECT_EQ(environment.lines[0],
            "QA Alt: hwnd=6844 down=true eligible=false other=true trigger=false current=HWND(0x1abc)");
  EXPECT_TRUE(environment.emitted.empty());
}

TEST(DispatcherThread, EndsWhenTheChannelClosesOrTheAppShutsDown) {
  FakeDispatch environment;
  auto [sender, receiver] = core::bounded_channel<AltEvent>(alt_channel_capacity);
  ASSERT_EQ(sender.try_send(trigger_on(desktop_view)), core::SendStatus::sent);
  // Closing comes after the send, so the queued event must still be delivered before the loop
  // ends.
  sender.close();
  alt_watcher(receiver, environment, false);  // returns: the channel is closed once drained
  EXPECT_EQ(environment.emitted.size(), 1u);

  auto [more, events] = core::bounded_channel<AltEvent>(alt_channel_capacity);
  // This sender stays open, so only the shutdown flag can end the second run.
  environment.stopping = true;
  (void)more.try_send(trigger_on(desktop_view));
  alt_watcher(events, environment, false);  // returns after one event while shutting down, acting on none
  EXPECT_EQ(environment.emitted.size(), 1u);
}

}  // namespace
}  // namespace orivane::input
