#include "running/app_window.hpp"

#include <gtest/gtest.h>

namespace orivane::running {
namespace {

namespace ex_style = platform::window_ex_style;
constexpr std::uint32_t own_pid = 42;
constexpr platform::WindowHandle shell{0x10020};

platform::WindowInfo window(std::string title = "Notes") {
  platform::WindowInfo out;
  out.handle = {0x500};
  out.class_name = "Notepad";
  out.title = std::move(title);
  out.process_id = 700;
  out.visible = true;
  return out;
}

TEST(IsAppWindow, OnlyWhatAUserCallsAnApplicationWindow) {
  const core::Result<bool> shown = false;
  const core::Result<bool> cloaked = true;
  const core::Result<bool> unknown = core::Error{87, "The parameter is incorrect."};
  struct Case {
    const char* what;
    platform::WindowInfo info;
    const core::Result<bool>* cloak;
    bool listed;
  };
  auto with = [](auto change) {
    auto info = window();
    change(info);
    return info;
  };
  std::vector<Case> cases{
      {"plain", window(), &shown, true},
      {"untitled", window(""), &shown, false},
      {"white space only", window(" \t\u3000"), &shown, false},
      {"hidden", with([](auto& w) { w.visible = false; }), &shown, false},
      {"tool", with([](auto& w) { w.ex_style = ex_style::tool_window; }), &shown, false},
      {"no activate", with([](auto& w) { w.ex_style = ex_style::no_activate; }), &shown, false},
      {"tool asking for a button", with([](auto& w) { w.ex_style = ex_style::tool_window | ex_style::app_window; }),
       &shown, true},
      {"owned", with([](auto& w) { w.owner = {0x400}; }), &shown, false},
      {"owned asking for a button", with([](auto& w) {
         w.owner = {0x400};
         w.ex_style = ex_style::app_window;
       }),
       &shown, true},
      {"cloaked", window(), &cloaked, false},
      {"cloak query failing", window(), &unknown, true},
      {"own process", with([](auto& w) { w.process_id = own_pid; }), &shown, false},
      {"own process asking for a button", with([](auto& w) {
         w.process_id = own_pid;
         w.ex_style = ex_style::app_window;
       }),
       &shown, false},
      {"the shell window", with([](auto& w) { w.handle = shell; }), &shown, false},
  };
  for (const char* name :
       {"Progman", "WorkerW", "Shell_TrayWnd", "Shell_SecondaryTrayWnd", "NotifyIconOverflowWindow",
        "Windows.UI.Core.CoreWindow", "XamlExplorerHostIslandWindow", "TopLevelWindowForOverflowXamlIsland"}) {
    cases.push_back({name, with([&](auto& w) { w.class_name = name; }), &shown, false});
  }
  cases.push_back({"a shell class in other case", with([](auto& w) { w.class_name = "progman"; }), &shown, true});
  for (const auto& c : cases) EXPECT_EQ(is_app_window(c.info, *c.cloak, shell, own_pid), c.listed) << c.what;
}

TEST(WindowTitle, TrimmedCutAndNeverInvalid) {
  const std::string long_title(600, 'a');
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"  Notes \u00a0", "Notes"},
      {"<b>bold</b>", "<b>bold</b>"},                            // markup stays text
      {"bad \xED\xA0\x80 half", "bad \uFFFD\uFFFD\uFFFD half"},  // an encoded lone surrogate
      {long_title, std::string(511, 'a')},
      {std::string(510, 'a') + "\U0001F600", std::string(510, 'a') + "\uFFFD"},  // a pair cut in half
  };
  for (const auto& c : cases) EXPECT_EQ(window_title(c.text), c.expected) << c.text.substr(0, 20);
}

}  // namespace
}  // namespace orivane::running
