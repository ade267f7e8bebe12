// What the shell does with one item: opening it, showing it in Explorer or in its properties, its version texts
// and its icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "contract/contract_world.hpp"
#include "core/text.hpp"
#include "platform/types.hpp"

namespace orivane::contract {
namespace {

using platform::VersionTranslation;

const platform::VersionResource::StringTable* table_for(const platform::VersionResource& resource,
                                                        VersionTranslation translation) {
  const auto found = std::find_if(resource.tables.begin(), resource.tables.end(),
                                  [&](const auto& table) { return table.translation == translation; });
  return found == resource.tables.end() ? nullptr : &*found;
}

TEST(ShellItemsContract, VersionTextsComeFromEveryStringTable) {
  ContractWorld world;
  auto resource = world.platform().shell.version_resource(world.versioned_program());
  ASSERT_TRUE(resource) << resource.error().message;
  EXPECT_EQ(resource->translations, (std::vector<VersionTranslation>{{0x0409, 1200}}));
  const auto* english = table_for(*resource, {0x0409, 1200});
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(english->strings.at("CompanyName"), "Orivane Contract Works");
  EXPECT_EQ(english->strings.at("ProductName"), "Contract Helper");
  EXPECT_EQ(english->strings.at("FileDescription"), "Stands in for other programs");
  // A table that the translation list does not name is still read.
  const auto* chinese = table_for(*resource, {0x0804, 1200});
  ASSERT_NE(chinese, nullptr);
  EXPECT_EQ(chinese->strings.at("ProductName"), "Contract Helper (zh)");
}

TEST(ShellItemsContract, AFileWithoutVersionTextsAndAMissingFileAreToldApart) {
  ContractWorld world;
  auto& shell = world.platform().shell;
  ASSERT_TRUE(world.platform().files.write_file(world.in_scratch("notes.txt"), "plain words"));
  const auto plain = shell.version_resource(world.in_scratch("notes.txt"));
  ASSERT_FALSE(plain);
  EXPECT_EQ(plain.error().code, platform::error_code::resource_type_not_found) << plain.error().message;
  const auto missing = shell.version_resource(world.in_scratch("absent.exe"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, platform::error_code::file_not_found) << missing.error().message;
}

TEST(ShellItemsContract, IconsAreDrawnAtTheAskedSize) {
  CONTRACT_REQUIRE(Capability::item_icons);
  ContractWorld world;
  auto& shell = world.platform().shell;
  ASSERT_TRUE(world.platform().files.write_file(world.in_scratch("notes.txt"), "plain words"));
  for (const auto& [path, size] : std::vector<std::pair<std::string, std::uint32_t>>{
           {world.scratch(), 32}, {world.in_scratch("notes.txt"), 48}, {world.versioned_program(), 96}}) {
    const auto icon = shell.item_icon(path, size);
    ASSERT_TRUE(icon) << path << ": " << icon.error().message;
    EXPECT_EQ(icon->width, size) << path;
    EXPECT_EQ(icon->height, size) << path;
    ASSERT_EQ(icon->bgra.size(), std::size_t{size} * size * 4) << path;
    EXPECT_TRUE(std::any_of(icon->bgra.begin(), icon->bgra.end(), [](std::uint8_t byte) { return byte != 0; }))
        << path << ": the icon is empty";
  }
}

TEST(ShellItemsContract, AnIconOfNothingOrOfNoSizeIsRefused) {
  ContractWorld world;
  auto& shell = world.platform().shell;
  const auto missing = shell.item_icon(world.in_scratch("absent.txt"), 32);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, platform::error_code::file_not_found) << missing.error().message;
  for (const std::uint32_t size : {0u, 4096u}) {
    const auto refused = shell.item_icon(world.scratch(), size);
    ASSERT_FALSE(refused) << size;
    EXPECT_EQ(refused.error().code, platform::error_code::invalid_parameter) << size;
  }
}

TEST(ShellItemsContract, OpeningAProgramStartsItWithItsParametersInItsFolder) {
  ContractWorld world;
  auto& files = world.platform().files;
  ASSERT_TRUE(files.create_folder(world.in_scratch("Work Folder")));
  const std::string written = world.in_scratch("opened.txt");
  ASSERT_TRUE(world.platform().shell.open({.file = world.versioned_program(),
                                           .parameters = "note " + written,
                                           .working_folder = world.in_scratch("Work Folder")}));
  std::string text;
  for (int i = 0; i < 400 && !text.ends_with("\ndone"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    auto read = files.read_file(written);
    text = read ? *read : std::string();
  }
  ASSERT_TRUE(text.ends_with("\ndone")) << text;
  // The started program's own view of the folder; its path may name the drive differently.
  EXPECT_TRUE(core::to_lower(text).ends_with("\\work folder\ndone")) << text;
}

TEST(ShellItemsContract, AMissingItemIsNeitherOpenedNorShownAndTheFailureSaysWhy) {
  ContractWorld world;
  auto& shell = world.platform().shell;
  const std::string absent = world.in_scratch("absent.txt");
  const std::vector<std::pair<const char*, std::function<core::Result<void>()>>> calls = {
      {"open", [&] { return shell.open({.file = absent}); }},
      {"reveal", [&] { return shell.reveal(absent); }},
      {"properties", [&] { return shell.show_properties(absent); }},
  };
  for (const auto& [name, call] : calls) {
    const auto failed = call();
    ASSERT_FALSE(failed) << name;
    EXPECT_EQ(failed.error().code, platform::error_code::file_not_found) << name << ": " << failed.error().message;
    EXPECT_FALSE(failed.error().message.empty()) << name;
  }
}

}  // namespace
}  // namespace orivane::contract
