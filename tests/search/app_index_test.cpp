/*
 * Builds the list of programs from a simulated Start menu and Applications folder and compares it
 * with entries written out by hand. StartMenu fills a SimWorld with programs and shortcuts; a test
 * may then set the Applications-folder items or a failure, and build() collects the shortcuts and
 * hands them with the items to make_app_list. The items' entries come first, then the shortcuts
 * that no item took. The reuse test goes through build_app_index and a SearchState with a
 * hand-moved clock instead, and the last test calls the rule functions on bare strings.
 */
#include "search/app_index.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "search/search_world.hpp"

namespace orivane::search {
namespace {

using namespace std::chrono_literals;
using testing::SimWorld;
namespace json = boost::json;

constexpr std::string_view programs = "C:\\Start\\Programs";
constexpr std::string_view common_programs = "C:\\Start\\Common";
// Begins a parsing name in place of a folder's path. StartMenu maps it to C:\Windows, so the id
// followed by \System32\notepad.exe means C:\Windows\System32\notepad.exe.
constexpr std::string_view windows_folder_id = "{F38BF404-1D43-42F2-9305-67DE0B28FC23}";

std::string in(std::string_view folder, std::string_view name) { return core::winpath::join(folder, name); }

struct StartMenu {
  SimWorld world;

  StartMenu() {
    world.edit([](json::object& state) {
      auto& folders = state["known_folders"].as_object();
      folders["Programs"] = programs;
      folders["CommonPrograms"] = common_programs;
      folders[windows_folder_id] = "C:\\Windows";
    });
    // No gone.exe is put beside it, and that is what sends the item "Missing" to a
    // shell:AppsFolder address instead of a file path.
    world.put("C:\\Windows\\System32\\notepad.exe", "MZ");
    world.put("C:\\Tools\\tool.exe", "MZ");
    world.put("C:\\Tools\\foo.exe", "MZ");
    shortcut(in(programs, "Foo.lnk"), "C:\\Tools\\foo.exe");
    shortcut(in(common_programs, "FOO.lnk"), "C:\\Tools\\tool.exe");  // the user's Foo came first
    // A target in the Installer folder is not used: the expected Bar entry holds the shortcut's
    // own path throughout. Lying in Setup, it also shows that subfolders are searched and leave no
    // trace in the name.
    shortcut(in(programs, "Setup\\Bar.lnk"), "C:\\Windows\\Installer\\{AC76BA86-0000}\\bar.ico");
    world.put(in(programs, "Broken.lnk"), "not a shortcut");
    // A folder named like a shortcut is a folder: only what is inside it counts.
    shortcut(in(programs, "Group.lnk\\Inner.lnk"), "C:\\Tools\\tool.exe");
  }

  // ASSERT_TRUE needs a function that returns void, and it leaves this helper alone: after a
  // failed write the caller goes on, with the test marked as failed.
  void shortcut(const std::string& path, const std::string& target) {
    std::filesystem::create_directories(world.host(path).parent_path());
    ASSERT_TRUE(world.platform().shell.write_shortcut(path, {.target = target}));
  }

  void apps_folder(json::array items) {
    world.edit([&](json::object& state) { state["apps_folder"] = std::move(items); });
  }

  std::vector<AppEntry> build() {
    auto& platform = world.platform();
    // The user's folder goes before the common one; with the two swapped, FOO.lnk would win over
    // Foo.lnk.
    const auto shortcuts =
        collect_shortcuts(platform.files, platform.shell, {std::string(programs), std::string(common_programs)});
    // The items are passed on without asking whether the listing succeeded, so one that fails part
    // way still contributes what it gave.
    return make_app_list(platform.shell.apps_folder().items, shortcuts, platform.files, platform.known_folders);
  }
};

// An Applications-folder item; a name left out is one the shell cannot give.
json::object item(std::optional<std::string> name, std::optional<std::string> parsing) {
  const auto text = [](const std::optional<std::string>& value) {
    return value ? json::value(*value) : json::value(nullptr);
  };
  return {{"name", text(name)}, {"parsing", text(parsing)}};
}

TEST(AppIndex, EachApplicationsFolderItemTakesTheFirstRuleThatFits) {
  StartMenu menu;
  // Ten items go in and six entries come out: the second TOOL, the blank name, the missing name
  // and the missing parsing name are dropped.
  menu.apps_folder({
      item("foo", "Foo.Desktop.App"),
      item("Calculator", "Microsoft.WindowsCalculator_8wekyb3d8bbwe!App"),
      item("Notepad", std::string(windows_folder_id) + "\\System32\\notepad.exe"),
      item("Missing", std::string(windows_folder_id) + "\\System32\\gone.exe"),
      item("Tool", "C:\\Tools\\tool.exe"),
      item("TOOL", "c:\\tools\\TOOL.exe"),  // the same name and target ignoring case: dropped
      item("Tool", "Vendor.Tool"),          // the same name with another target: kept
      item("   ", "Blank.Name"),
      item(std::nullopt, "No.Name"),
      item("No parsing name", std::nullopt),
  });
  const auto apps = menu.build();
  const std::string foo_lnk = in(programs, "Foo.lnk");
  const std::string notepad = "C:\\Windows\\System32\\notepad.exe";
  // The item foo takes Foo.lnk, matched without regard to case, but keeps its own spelling.
  // Entries opened through shell:AppsFolder have no file, so their last value is empty. Of these,
  // the parsing name with a "!" is described as a Store app, while the others show the parsing
  // name itself.
  const std::vector<AppEntry> from_items{
      {"foo", "foo", foo_lnk, "C:\\Tools\\foo.exe", foo_lnk},
      {"Calculator", "calculator", "shell:AppsFolder\\Microsoft.WindowsCalculator_8wekyb3d8bbwe!App",
       "Microsoft Store 应用", std::nullopt},
      {"Notepad", "notepad", notepad, notepad, notepad},
      {"Missing", "missing", "shell:AppsFolder\\" + std::string(windows_folder_id) + "\\System32\\gone.exe",
       "应用 · " + std::string(windows_folder_id) + "\\System32\\gone.exe", std::nullopt},
      {"Tool", "tool", "C:\\Tools\\tool.exe", "C:\\Tools\\tool.exe", "C:\\Tools\\tool.exe"},
      {"Tool", "tool", "shell:AppsFolder\\Vendor.Tool", "应用 · Vendor.Tool", std::nullopt},
  };
  // Must stop the test on a short list, since the next line would otherwise step past the end of
  // apps.
  ASSERT_GE(apps.size(), from_items.size());
  EXPECT_EQ(std::vector<AppEntry>(apps.begin(), apps.begin() + from_items.size()), from_items);

  // Then the shortcuts no item took, each once; an unreadable one shows its own path.
  std::vector<AppEntry> rest(apps.begin() + from_items.size(), apps.end());
  // Sorting by name keeps the order in which the folders were listed out of the comparison.
  std::sort(rest.begin(), rest.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  const std::string bar = in(programs, "Setup\\Bar.lnk");
  const std::string broken = in(programs, "Broken.lnk");
  const std::string inner = in(programs, "Group.lnk\\Inner.lnk");
  // Five shortcuts were written: the item foo took Foo.lnk and FOO.lnk lost to it, which leaves
  // these three. The folder Group.lnk gives no entry of its own.
  const std::vector<AppEntry> shortcuts{
      {"Bar", "bar", bar, bar, bar},
      {"Broken", "broken", broken, broken, broken},
      {"Inner", "inner", inner, "C:\\Tools\\tool.exe", inner},
  };
  EXPECT_EQ(rest, shortcuts);
}

TEST(AppIndex, AnApplicationsFolderThatFailsPartWayKeepsWhatItGave) {
  StartMenu menu;
  menu.apps_folder({item("Calculator", "Calc!App"), item("Paint", "Paint!App")});
  menu.world.edit([](json::object& state) {
    // With "after" at 1 the listing gives Calculator and then fails, so Paint is never reached.
    // Foo comes from the Start menu, which the failure does not touch.
    state["failures"] = json::object{{"shell.apps_folder", {{"code", 5}, {"message", "denied"}, {"after", 1}}}};
  });
  const auto apps = menu.build();
  EXPECT_EQ(std::count_if(apps.begin(), apps.end(), [](const auto& a) { return a.name == "Calculator"; }), 1);
  EXPECT_EQ(std::count_if(apps.begin(), apps.end(), [](const auto& a) { return a.name == "Paint"; }), 0);
  EXPECT_EQ(std::count_if(apps.begin(), apps.end(), [](const auto& a) { return a.name == "Foo"; }), 1);
}

TEST(AppIndex, IsReusedForLessThan120WholeSeconds) {
  StartMenu menu;
  core::ManualClock clock;
  SearchState search(menu.world.platform(), clock);
  const auto has = [&](std::string_view name) {
    // A bool is all that leaves the callback, so nothing refers to the index once with_index
    // returns.
    return search.with_index([&](const SearchIndex& index) {
      return std::any_of(index.apps.begin(), index.apps.end(), [&](const auto& a) { return a.name == name; });
    });
  };
  build_app_index(search);
  EXPECT_TRUE(has("Foo"));
  menu.apps_folder({item("Paint", "Paint!App")});
  // The age is cut to whole seconds: 119.999 s counts as 119 and the old index stays, and one more
  // millisecond makes 120 and a new build. Paint was added after the first build, so it shows
  // which of the two happened.
  clock.advance(119s + 999ms);
  build_app_index(search);
  EXPECT_FALSE(has("Paint"));
  clock.advance(1ms);
  build_app_index(search);
  EXPECT_TRUE(has("Paint"));
}

TEST(AppIndex, RulesOnNamesAndTargets) {
  // The extension comes without its dot and must match as a whole apart from case, so a trailing
  // space is enough to make it something else.
  for (const auto& [extension, is_lnk] : {std::pair{"lnk", true},
                                          {"LNK", true},
                                          {"Lnk", true},
                                          {"lnk ", false},
                                          {"ln", false},
                                          {"url", false},
                                          {"", false}}) {
    EXPECT_EQ(is_lnk_extension(extension), is_lnk) << extension;
  }
  EXPECT_EQ(app_icon_source("C:\\a.lnk", ""), "C:\\a.lnk");
  // The Installer folder is recognised in any case, here as WINDOWS, and falls back to the
  // shortcut just as an empty target does. An ordinary target is its own icon source.
  EXPECT_EQ(app_icon_source("C:\\a.lnk", "C:\\WINDOWS\\Installer\\{1-2}\\x.exe"), "C:\\a.lnk");
  EXPECT_EQ(app_icon_source("C:\\a.lnk", "C:\\Tools\\A.exe"), "C:\\Tools\\A.exe");
}

}  // namespace
}  // namespace orivane::search
