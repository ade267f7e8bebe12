/*
 * Checks four small lookups: the file name of a cached icon, registry strings and numbers, known
 * folders, and the names in a program's version resource. Apart from the icon name, which needs
 * only its arguments, each test builds its own SimWorld, fills its state through the platform
 * services or by editing the JSON, and then calls the helper on those services. No state passes
 * from one test to another.
 */
#include <gtest/gtest.h>

#include "support/sim_world.hpp"
#include "windows_rules/icon_cache_name.hpp"
#include "windows_rules/known_folder.hpp"
#include "windows_rules/registry_values.hpp"
#include "windows_rules/version_name.hpp"

namespace orivane::windows_rules {
namespace {

using platform::RegistryRoot;
using platform::RegistryValue;
using testing::SimWorld;

// The literal name pins the exact hash for these inputs, so any change to how it is computed shows
// up here. The second check proves that the last argument takes part in it.
TEST(IconCacheName, HashesTheKeyTimeAndSize) {
  EXPECT_EQ(icon_cache_name("C:\\data\\icons", "abc", 0), "C:\\data\\icons\\83d1110fc4fb44e2.png");
  EXPECT_NE(icon_cache_name("C:\\data\\icons", "abc", 1), icon_cache_name("C:\\data\\icons", "abc", 0));
}

// The limit is tested from both sides: 511 characters are read back whole, while 512 give nothing
// rather than a shortened text.
TEST(RegistryValues, OnlyPlainStringsThatFitAndDwords) {
  SimWorld sim;
  auto& registry = sim.platform().registry;
  const auto user = RegistryRoot::current_user;
  ASSERT_TRUE(registry.write(user, "K", "plain", RegistryValue::string("hello")));
  ASSERT_TRUE(registry.write(user, "K", "longest", RegistryValue::string(std::string(511, 'a'))));
  ASSERT_TRUE(registry.write(user, "K", "too long", RegistryValue::string(std::string(512, 'a'))));
  // The explicit length 5 keeps the embedded NUL and the text behind it. Without it the
  // constructor would stop at "ab" and the check below would prove nothing.
  ASSERT_TRUE(registry.write(user, "K", "nul", RegistryValue::string(std::string("ab\0cd", 5))));
  ASSERT_TRUE(registry.write(user, "K", "expand", {platform::RegistryType::expandable_string, "%X%", 0}));
  ASSERT_TRUE(registry.write(user, "K", "number", RegistryValue::dword(42)));

  EXPECT_EQ(read_registry_string(registry, user, "K", "plain"), "hello");
  EXPECT_EQ(read_registry_string(registry, user, "K", "longest")->size(), 511u);
  EXPECT_FALSE(read_registry_string(registry, user, "K", "too long"));
  EXPECT_EQ(read_registry_string(registry, user, "K", "nul"), "ab");
  EXPECT_FALSE(read_registry_string(registry, user, "K", "expand"));
  EXPECT_FALSE(read_registry_string(registry, user, "K", "number"));
  EXPECT_FALSE(read_registry_string(registry, user, "K", "absent"));
  // The value was written under current_user only, so finding it here would mean that the root is
  // ignored.
  EXPECT_FALSE(read_registry_string(registry, RegistryRoot::local_machine, "K", "plain"));
  EXPECT_EQ(read_registry_dword(registry, "K", "number"), 42u);
  EXPECT_FALSE(read_registry_dword(registry, "K", "plain"));
  EXPECT_FALSE(read_registry_dword(registry, "K", "absent"));
}

TEST(KnownFolderPath, GivesThePathOrNothing) {
  SimWorld sim;
  EXPECT_EQ(known_folder_path(sim.platform().known_folders, platform::KnownFolder::desktop), SimWorld::desktop);
  // Taking the entry out of the simulated state stands for a folder the system cannot name; the
  // result must then be empty, not an empty path.
  sim.edit([](boost::json::object& state) { state["known_folders"].as_object().erase("Programs"); });
  EXPECT_FALSE(known_folder_path(sim.platform().known_folders, platform::KnownFolder::programs));
}

TEST(ExeVersionName, WalksTheTranslationsAndTheFallbacks) {
  SimWorld sim;
  struct Case {
    const char* name;
    const char* resource;
    VersionName expected;
  };
  // Each string is looked up by itself. In the second case ProductName comes from the first
  // translation, 2052, but its FileDescription is empty there and so is taken from 1033, giving
  // "Desc"; CompanyName is in neither table and stays empty. The first case lists no translations,
  // yet its 1033/1252 table is still found.
  const Case cases[] = {
      {"english-only.exe",
       R"({"translations": [], "tables": [{"language": 1033, "code_page": 1252, "strings":
           {"CompanyName": "Maker", "ProductName": "Tool", "FileDescription": "A tool"}}]})",
       {"Maker", "Tool", "A tool"}},
      {"later-description.exe",
       R"({"translations": [[2052, 1200], [1033, 1200]], "tables": [
           {"language": 2052, "code_page": 1200, "strings": {"ProductName": "产品", "FileDescription": ""}},
           {"language": 1033, "code_page": 1200, "strings": {"ProductName": "Product", "FileDescription": "Desc"}}]})",
       {"", "产品", "Desc"}},
      {"empty.exe", R"({"translations": [[1033, 1200]], "tables": []})", {"", "", ""}},
  };
  for (const auto& c : cases) {
    sim.put(std::string("C:\\Apps\\") + c.name, "MZ");
    sim.edit([&](boost::json::object& state) {
      // The state keys versions by lower-case path, while the file and the query use "C:\\Apps\\".
      // The names in the cases must therefore stay in lower case too.
      state["versions"].as_object()[std::string("c:\\apps\\") + c.name] = boost::json::parse(c.resource);
    });
    EXPECT_EQ(exe_version_name(sim.platform().shell, std::string("C:\\Apps\\") + c.name), c.expected) << c.name;
  }
  // A file with no version entry gives no result at all, unlike empty.exe, whose resource exists
  // and gives three empty names.
  sim.put("C:\\Apps\\none.exe", "MZ");
  EXPECT_FALSE(exe_version_name(sim.platform().shell, "C:\\Apps\\none.exe"));
}

}  // namespace
}  // namespace orivane::windows_rules
