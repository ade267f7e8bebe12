#include "running/collect.hpp"

#include <gtest/gtest.h>

#include "icons/icon_cache.hpp"
#include "support/running_world.hpp"
#include "windows_rules/icon_cache_name.hpp"

namespace orivane::running {
namespace {

using testing::OtherWindow;
constexpr const char* icons_dir = "C:\\data\\icons";

struct ListingFixture {
  testing::SimWorld world;
  AppInfoCache cache;

  ListingFixture() {
    world.put("C:\\Apps\\Notes.exe", "MZ");
    world.put("C:\\Apps\\tool-x.exe", "MZ");
    world.put("C:\\Program Files\\WindowsApps\\Calc\\Calculator.exe", "MZ");
    world.edit([](boost::json::object& state) {
      state["versions"] = {{"c:\\apps\\notes.exe",
                            {{"translations", {{1033, 1200}}},
                             {"tables",
                              {{{"language", 1033},
                                {"code_page", 1200},
                                {"strings", {{"FileDescription", "Notes Pro"}, {"ProductName", "Notes"}}}}}}}}};
    });
    testing::set_processes(world, {{"700", "C:\\Apps\\Notes.exe"},
                                   {"701", nullptr},
                                   {"702", "C:\\Apps\\tool-x.exe"},
                                   {"800", "C:\\Windows\\System32\\ApplicationFrameHost.exe"},
                                   {"801", "C:\\Program Files\\WindowsApps\\Calc\\Calculator.exe"}});
  }
  std::vector<RunningWindow> list() { return collect_running_windows(world.platform(), cache, icons_dir); }
};

TEST(CollectRunningWindows, DescribesEachApplicationWindowInZOrder) {
  ListingFixture f;
  testing::add_windows(
      f.world, {{0x510, 700, "Save as", "#32770", {{"owner", 0x500}}},  // the dialog in front, owned by the editor
                {0x500, 700, " notes.txt - Notes ", "Notepad"},
                {0x520, 701, "Administrator: Console", "ConsoleWindowClass", {{"style", 0x30000000}}},
                {0x530, 800, "Calculator", "ApplicationFrameWindow"},
                {0x531, 801, "", "Windows.UI.Core.CoreWindow", {{"parent", 0x530}}},
                {0x540, 800, "Suspended", "ApplicationFrameWindow"},
                {0x550, 702, "<b>tool</b>", "ToolMain"},
                {0x560, 700, "second.txt - Notes", "Notepad"}});
  f.world.edit([](boost::json::object& state) { state["foreground"] = 0x510; });

  const auto windows = f.list();
  std::vector<std::string> handles;
  for (const auto& w : windows) handles.push_back(w.hwnd);
  EXPECT_EQ(handles, (std::vector<std::string>{"1280", "1312", "1328", "1360", "1376"}));

  const auto& notes = windows[0];
  EXPECT_EQ(notes.pid, 700u);
  EXPECT_EQ(notes.title, "notes.txt - Notes");
  EXPECT_EQ(notes.app_id, "c:\\apps\\notes.exe");
  EXPECT_EQ(notes.app_name, "Notes Pro");
  EXPECT_EQ(notes.exe, "C:\\Apps\\Notes.exe");
  EXPECT_EQ(notes.icon,
            windows_rules::icon_cache_name(icons_dir, "running|c:\\apps\\notes.exe",
                                           icons::modification_seconds(f.world.platform().files, notes.exe)));
  EXPECT_TRUE(f.world.platform().files.exists(*notes.icon));
  EXPECT_TRUE(notes.foreground);  // through its dialog's root owner
  EXPECT_FALSE(notes.minimized);

  const auto& console = windows[1];  // a process whose path cannot be read
  EXPECT_EQ(console.app_id, "pid:701");
  EXPECT_EQ(console.exe, "");
  EXPECT_EQ(console.icon, std::nullopt);
  EXPECT_EQ(console.app_name, "Administrator: Console");
  EXPECT_TRUE(console.minimized);
  EXPECT_FALSE(console.foreground);

  const auto& calculator = windows[2];  // a store app: its frame, named after the app inside it
  EXPECT_EQ(calculator.pid, 800u);
  EXPECT_EQ(calculator.app_id, "c:\\program files\\windowsapps\\calc\\calculator.exe");
  EXPECT_EQ(calculator.app_name, "Calculator");
  EXPECT_TRUE(calculator.icon);

  EXPECT_EQ(windows[3].app_name, "tool-x");  // no version texts: the file's stem
  EXPECT_EQ(windows[3].title, "<b>tool</b>");
  EXPECT_EQ(windows[4].app_id, notes.app_id);
  EXPECT_EQ(windows[4].icon, notes.icon);
}

TEST(CollectRunningWindows, AnExecutableIsLookedAtOnceAndAFailedIconIsNotRetried) {
  ListingFixture f;
  testing::add_windows(f.world, {{0x500, 700, "Notes", "Notepad"}, {0x550, 702, "Tool", "ToolMain"}});
  ASSERT_TRUE(f.world.platform().files.remove_file("C:\\Apps\\tool-x.exe"));
  const auto first = f.list();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[1].icon, std::nullopt);

  // Neither file matters any more: the second listing does no file work for either executable.
  ASSERT_TRUE(f.world.platform().files.remove_file("C:\\Apps\\Notes.exe"));
  f.world.put("C:\\Apps\\tool-x.exe", "MZ");
  f.world.edit([](boost::json::object& state) { state.erase("versions"); });
  const auto second = f.list();
  EXPECT_EQ(second[0].app_name, "Notes Pro");
  EXPECT_EQ(second[0].icon, first[0].icon);
  EXPECT_EQ(second[1].icon, std::nullopt);
}

TEST(CollectRunningWindows, ThisProgramsOwnWindowsAreNeverListed) {
  ListingFixture f;
  auto& windows = f.world.platform().windows;
  ASSERT_TRUE(windows.create_window({.class_name = "Orivane",
                                     .title = "Orivane Settings",
                                     .ex_style = platform::window_ex_style::app_window,
                                     .visible = true}));
  EXPECT_TRUE(f.list().empty());
}

}  // namespace
}  // namespace orivane::running
