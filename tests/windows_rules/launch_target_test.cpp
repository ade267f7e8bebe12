/*
 * Checks how a launch target's text is told apart as a URI or a file, and how a bare name is
 * searched for on PATH. The first test is a plain table; the second creates real files in the
 * simulated world's folder and points the process's own PATH and PATHEXT at them. Those variables
 * are shared by the whole process, so the steps depend on their order and PATH is put back at the
 * end.
 */
#include "windows_rules/launch_target.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/sim_world.hpp"

namespace orivane::windows_rules {
namespace {

using testing::SimWorld;

// One letter before the colon is a drive, not a scheme, so "x:" is refused. Outer spaces are
// ignored, but a space or a non-ASCII letter inside the scheme rules it out.
TEST(IsUriLike, SchemesDriveLettersAndShellPaths) {
  const std::pair<std::string_view, bool> cases[] = {{"https://example.com", true},
                                                     {"ms-settings:display", true},
                                                     {"::{20D04FE0-3AEA-1069}", true},
                                                     {"  mailto:a@b.c ", true},
                                                     {"c:\\tools\\app.exe", false},
                                                     {"x:", false},
                                                     {"notepad", false},
                                                     {"a b:c", false},
                                                     {"düsseldorf:x", false},
                                                     {":x", false}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(is_uri_like(text), expected) << text;
}

TEST(FindOnPath, TriesExecutableExtensionsOnlyForBareNames) {
  SimWorld world;
  auto& p = world.platform();
  const auto bin = world.root() / "bin";
  std::filesystem::create_directories(bin);
  std::ofstream(bin / "tool.EXE") << "";
  std::ofstream(bin / "plain") << "";
  // Copied into a string because setenv may invalidate the pointer that getenv returned.
  const std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", bin.c_str(), 1);
  ::unsetenv("PATHEXT");
  EXPECT_TRUE(find_on_path(p.files, p.shell, "tool"));
  EXPECT_FALSE(find_on_path(p.files, p.shell, "tool.com")) << "a name with an extension is looked up unchanged";
  EXPECT_FALSE(find_on_path(p.files, p.shell, "plain")) << "no empty extension in the default list";
  ::setenv("PATHEXT", ".EXE;", 1);
  // ".EXE;" splits into ".EXE" and an empty extension, and the empty one matches the file "plain"
  // as it stands.
  EXPECT_TRUE(find_on_path(p.files, p.shell, "plain")) << "a trailing ';' also tries the bare name";
  EXPECT_FALSE(find_on_path(p.files, p.shell, "sub\\tool"));
  ::unsetenv("PATHEXT");
  ::setenv("PATH", saved_path.c_str(), 1);
}

}  // namespace
}  // namespace orivane::windows_rules
