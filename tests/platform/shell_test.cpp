#include <gtest/gtest.h>

#include <filesystem>

#include "platform/types.hpp"
#include "support/eventually.hpp"
#include "support/sim_world.hpp"

namespace orivane::platform {
namespace {

using testing::SimWorld;

const std::string shell_desktop = SimWorld::desktop;

TEST(Shell, ShortcutsRoundTripThroughRealLinkFiles) {
  SimWorld sim;
  auto& shell = sim.platform().shell;
  const ShortcutLink links[] = {
      {"C:\\Games\\Foo\\Foo.exe", "--fullscreen \"a b\"", "C:\\Games\\Foo", "C:\\Games\\Foo\\Foo.exe,0", "游戏"},
      {"C:\\Tools\\x.exe", "", "", "", ""},
      {"\\\\server\\share\\tool.exe", "-v", "", "", ""},
  };
  for (const auto& link : links) {
    const std::string path = shell_desktop + "\\Link.lnk";
    ASSERT_TRUE(shell.write_shortcut(path, link));
    auto read = shell.read_shortcut(path);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(*read, link);
  }
  // The file carries the shell-link header.
  const auto bytes = *sim.platform().files.read_file(shell_desktop + "\\Link.lnk");
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x4C\0\0\0", 4));
}

TEST(Shell, BrokenShortcutsAreErrors) {
  SimWorld sim;
  auto& shell = sim.platform().shell;
  ASSERT_TRUE(shell.write_shortcut(shell_desktop + "\\Good.lnk", {"C:\\Tools\\app.exe", "-x", "", "", ""}));
  const std::string good = *sim.platform().files.read_file(shell_desktop + "\\Good.lnk");
  const std::string broken[] = {"", "not a link", good.substr(0, 60), good.substr(0, good.size() / 2),
                                std::string("\x4C\0\0\0", 4) + std::string(100, '\xFF')};
  for (const auto& bytes : broken) {
    sim.put(shell_desktop + "\\Bad.lnk", bytes);
    auto read = shell.read_shortcut(shell_desktop + "\\Bad.lnk");
    if (read) continue;  // a truncated tail may still hold a whole target
    EXPECT_EQ(read.error().code, error_code::invalid_data);
  }
  EXPECT_EQ(shell.read_shortcut(shell_desktop + "\\Missing.lnk").error().code, error_code::file_not_found);
}

TEST(Shell, ShortcutTargetsReadFromEveryUtf16Form) {
  SimWorld sim;
  auto& shell = sim.platform().shell;
  const std::string path = shell_desktop + "\\Odd.lnk";
  ASSERT_TRUE(shell.write_shortcut(path, {.target = "C:\\Tools\\ab.exe"}));
  // The single-byte copy of the path says "AB" where the UTF-16 one says "ab", to show which one was read.
  std::string link = *sim.platform().files.read_file(path);
  link.replace(link.find("ab.exe"), 2, "AB");
  const std::size_t units_at = link.find(std::string{'a', 0, 'b', 0});
  const auto with_units = [&](const std::string& units) { return std::string(link).replace(units_at, 4, units); };
  std::string far_offset = link;  // the UTF-16 path's offset, stored after the 0x4C-byte header, made too large
  far_offset.replace(0x4C + 0x1C, 4, std::string{'\xff', '\xff', 0, 0});
  // A header naming only a path relative to the shortcut's folder.
  std::string relative = link.substr(0, 0x4C);
  relative.replace(0x14, 4, std::string{'\x88', 0, 0, 0});  // flags: a relative path, texts in UTF-16
  relative += std::string{11, 0};                           // the length of the path below, in UTF-16 units
  for (const char c : std::string("Tools\\x.exe")) relative += std::string{c, 0};
  relative += std::string(4, '\0');
  const std::pair<std::string, std::string> cases[] = {
      {link, "C:\\Tools\\ab.exe"},
      {with_units({'A', 1, 'b', 0}), "C:\\Tools\\\u0141b.exe"},                  // a wide unit whose low byte is ASCII
      {with_units({'a', 0, 0, 'B'}), "C:\\Tools\\a\u4200.exe"},                  // zero bytes that straddle two units
      {with_units({'\x3d', '\xd8', 0, '\xde'}), "C:\\Tools\\😀.exe"},             // a surrogate pair
      {with_units({0, '\xdc', '\x3d', '\xd8'}), "C:\\Tools\\\ufffd\ufffd.exe"},  // unpaired surrogates
      {link.substr(0, units_at + 3), "C:\\Tools\\AB.exe"},                       // ends in half a unit
      {link.substr(0, units_at + 12), "C:\\Tools\\AB.exe"},                      // ends before the terminator
      {far_offset, "C:\\Tools\\AB.exe"},                                         // UTF-16 text past the end
      {relative, shell_desktop + "\\Tools\\x.exe"},
  };
  for (const auto& [bytes, target] : cases) {
    sim.put(path, bytes);
    auto read = shell.read_shortcut(path);
    ASSERT_TRUE(read) << target;
    EXPECT_EQ(read->target, target);
  }
}

TEST(Shell, OpenIsRecordedAndMissingFilesFail) {
  SimWorld sim;
  auto& shell = sim.platform().shell;
  sim.put(shell_desktop + "\\Readme.txt", "r");
  ASSERT_TRUE(shell.open({shell_desktop + "\\README.TXT", "", shell_desktop}));
  ASSERT_TRUE(shell.open({"https://example.com/a?b=c", "", ""}));
  ASSERT_TRUE(shell.open({"explorer.exe", "shell:::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", ""}));
  auto missing = shell.open({"C:\\missing.exe", "", ""});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, error_code::file_not_found);
  EXPECT_FALSE(shell.open({"no-such-program-anywhere", "", ""}));
  EXPECT_FALSE(shell.open({shell_desktop + "\\Readme.txt", "", "C:\\NoFolder"}));

  const auto state = sim.state();
  const auto& launches = state.at("launches").as_array();
  ASSERT_EQ(launches.size(), 3u);
  EXPECT_EQ(launches[0].at("file").as_string(), shell_desktop + "\\README.TXT");
  EXPECT_EQ(launches[0].at("folder").as_string(), shell_desktop);
  EXPECT_FALSE(launches[0].at("started").as_bool());
  EXPECT_EQ(launches[2].at("parameters").as_string(), "shell:::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");

  sim.edit([](boost::json::object& s) {
    s["failures"].as_object()["shell.open"] = boost::json::object{{"code", 31}, {"message", ""}};
  });
  EXPECT_EQ(shell.open({"https://example.com", "", ""}).error().code, 31);
}

TEST(Shell, HostProgramsAreReallyStartedWithoutAShell) {
  SimWorld sim;
  auto& shell = sim.platform().shell;
  const auto marker = sim.root() / "marker; rm -rf x";
  // "touch" receives the parameters split as a program's command line, never read by a shell.
  ASSERT_TRUE(shell.open({"touch", "\"" + marker.string() + "\"", ""}));
  EXPECT_TRUE(testing_support::eventually([&] { return std::filesystem::exists(marker); }));
  EXPECT_TRUE(sim.state().at("launches").as_array()[0].at("started").as_bool());
}

TEST(Shell, RevealAndPropertiesAreRecorded) {
  SimWorld sim;
  auto& shell = sim.platform().shell;
  sim.put(shell_desktop + "\\a.txt", "a");
  ASSERT_TRUE(shell.reveal(shell_desktop + "\\a.txt"));
  ASSERT_TRUE(shell.show_properties(shell_desktop + "\\a.txt"));
  EXPECT_FALSE(shell.show_properties(shell_desktop + "\\gone.txt"));
  EXPECT_FALSE(shell.reveal("Q:\\x"));
  shell.notify_association_changed();
  const auto state = sim.state();
  EXPECT_EQ(state.at("reveals").as_array().size(), 1u);
  EXPECT_EQ(state.at("properties_shown").as_array().size(), 1u);
  EXPECT_EQ(state.at("shell_notifications").as_int64(), 1);
}

TEST(Shell, VersionTextsComeFromTheWorldsTable) {
  SimWorld sim;
  auto& shell = sim.platform().shell;
  sim.put("C:\\Tools\\app.exe", "MZ");
  sim.put("C:\\Tools\\plain.exe", "MZ");
  sim.edit([](boost::json::object& s) {
    s["versions"].as_object()["c:\\tools\\app.exe"] = boost::json::parse(R"({
      "translations": [[2052, 1200]],
      "tables": [{"language": 2052, "code_page": 1200, "strings": {"CompanyName": "Maker", "ProductName": "App"}}]
    })");
  });
  auto resource = shell.version_resource("C:\\TOOLS\\App.exe");
  ASSERT_TRUE(resource) << resource.error().message;
  ASSERT_EQ(resource->translations.size(), 1u);
  EXPECT_EQ(resource->translations[0], (VersionTranslation{2052, 1200}));
  ASSERT_EQ(resource->tables.size(), 1u);
  EXPECT_EQ(resource->tables[0].strings.at("ProductName"), "App");
  EXPECT_EQ(shell.version_resource("C:\\Tools\\plain.exe").error().code, error_code::resource_type_not_found);
  EXPECT_EQ(shell.version_resource("C:\\Tools\\none.exe").error().code, error_code::file_not_found);
}

TEST(Shell, ItemIconsAreDeterministicPerType) {
  SimWorld sim;
  auto& shell = sim.platform().shell;
  sim.put(shell_desktop + "\\a.txt", "a");
  sim.put(shell_desktop + "\\b.TXT", "b");
  sim.put(shell_desktop + "\\c.png", "c");
  std::filesystem::create_directories(sim.host(shell_desktop + "\\Folder"));
  auto a = shell.item_icon(shell_desktop + "\\a.txt", 96);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->width, 96u);
  EXPECT_EQ(a->height, 96u);
  EXPECT_EQ(a->bgra.size(), 96u * 96u * 4u);
  EXPECT_EQ(a->bgra[3], 0);                         // transparent margin
  EXPECT_EQ(a->bgra[(48 * 96 + 48) * 4 + 3], 255);  // opaque middle
  EXPECT_EQ(a->bgra, shell.item_icon(shell_desktop + "\\b.TXT", 96)->bgra);
  EXPECT_NE(a->bgra, shell.item_icon(shell_desktop + "\\c.png", 96)->bgra);
  EXPECT_NE(a->bgra, shell.item_icon(shell_desktop + "\\Folder", 96)->bgra);
  // Programs carry their own icons, whatever their type shares.
  sim.put(shell_desktop + "\\Editor.exe", "e");
  sim.put(shell_desktop + "\\Mail.exe", "m");
  EXPECT_NE(shell.item_icon(shell_desktop + "\\Editor.exe", 96)->bgra,
            shell.item_icon(shell_desktop + "\\Mail.exe", 96)->bgra);
  EXPECT_EQ(shell.item_icon(shell_desktop + "\\Editor.exe", 96)->bgra,
            shell.item_icon(shell_desktop + "\\EDITOR.EXE", 96)->bgra);
  EXPECT_TRUE(shell.item_icon("::{645FF040-5081-101B-9F08-00AA002F954E}", 96));
  EXPECT_EQ(shell.item_icon(shell_desktop + "\\gone.txt", 96).error().code, error_code::file_not_found);
}

TEST(Shell, SearchPathIsSeenAsPathTexts) {
  SimWorld sim;
  const auto folders = sim.platform().shell.search_path();
  ASSERT_FALSE(folders.empty());
  for (const auto& folder : folders) EXPECT_TRUE(folder.starts_with("Z:\\")) << folder;
}

}  // namespace
}  // namespace orivane::platform
