#include "webshell/local_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace orivane::webshell {
namespace {

namespace fs = std::filesystem;

TEST(LocalFileScope, ServesFilesInsideAndRefusesEveryWayOut) {
  const fs::path base = fs::temp_directory_path() /
                        ("orivane-scope-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(base);
  fs::create_directories(base / "data" / "icons");
  fs::create_directories(base / "outside");
  std::ofstream(base / "data" / "icons" / "a.png") << "png";
  std::ofstream(base / "outside" / "secret") << "secret";
  std::ofstream(base / "data-sibling") << "near";
  fs::create_directory_symlink(base / "outside", base / "data" / "escape");
  fs::create_symlink(base / "data" / "icons" / "a.png", base / "data" / "inner-link.png");

  const LocalFileScope scope({base / "data/"});
  const auto data = (base / "data").string();
  EXPECT_TRUE(scope.resolve(data + "/icons/a.png").ok());
  EXPECT_TRUE(scope.resolve(data + "/inner-link.png").ok());
  const std::pair<std::string, int> refused[] = {
      {data + "/../outside/secret", 403},
      {data + "/icons/../../outside/secret", 403},
      {data + "/escape/secret", 403},
      {data + "-sibling", 403},
      {(base / "outside" / "secret").string(), 403},
      {"icons/a.png", 403},
      {data + "/icons/missing.png", 404},
      {data + "/icons", 404},
  };
  for (const auto& [path, code] : refused) {
    const auto resolved = scope.resolve(path);
    ASSERT_FALSE(resolved.ok()) << path;
    EXPECT_EQ(resolved.error().code, code) << path;
  }
  fs::remove_all(base);
}

}  // namespace
}  // namespace orivane::webshell
