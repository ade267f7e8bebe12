#include "items/open_target.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/sim_world.hpp"

namespace orivane::items {
namespace {

using testing::SimWorld;

boost::json::array launches(SimWorld& world) {
  const auto state = world.state();
  const auto* list = state.if_contains("launches");
  return list ? list->as_array() : boost::json::array{};
}

TEST(OpenFailureText, MapsTheShellsResults) {
  const std::pair<int, std::string_view> cases[] = {
      {2, "找不到启动目标：C:\\a.exe"}, {3, "找不到启动目标：C:\\a.exe"},   {5, "系统拒绝访问，可能需要管理员权限"},
      {8, "内存不足，无法启动"},        {11, "不是有效的程序文件"},         {26, "目标文件被占用"},
      {32, "目标文件被占用"},           {27, "没有与该文件关联的打开方式"}, {31, "没有与该文件关联的打开方式"},
      {4, "启动失败（错误码 4）"}};
  for (const auto& [code, text] : cases) EXPECT_EQ(open_failure_text(code, "C:\\a.exe"), text) << code;
}

TEST(OpenTarget, RefusesMissingTargetsBeforeAskingTheShell) {
  SimWorld world;
  auto& p = world.platform();
  const auto missing = open_target(p.files, p.shell, "c:\\missing.exe", "");
  EXPECT_EQ(missing.error().message, "启动目标不存在：c:\\missing.exe");

  world.put("C:\\Tools\\gone.exe", "");
  ASSERT_TRUE(p.shell.write_shortcut("C:\\Users\\user\\Desktop\\Gone.lnk", {.target = "C:\\Tools\\gone.exe"}).ok());
  std::filesystem::remove(world.host("C:\\Tools\\gone.exe"));
  const auto vanished = open_target(p.files, p.shell, "C:\\Users\\user\\Desktop\\Gone.lnk", "");
  EXPECT_EQ(vanished.error().message, "快捷方式指向的程序不存在：C:\\Tools\\gone.exe");
  EXPECT_TRUE(launches(world).empty());
}

TEST(OpenTarget, HandsEachKindOfTargetToTheShell) {
  SimWorld world;
  auto& p = world.platform();
  world.put("C:\\Tools\\notes.txt", "hello");
  ASSERT_TRUE(p.shell.write_shortcut("C:\\Users\\user\\Desktop\\Site.lnk", {.target = "https://example.com"}).ok());
  ASSERT_TRUE(open_target(p.files, p.shell, "C:\\Tools\\notes.txt", "--a b").ok());
  ASSERT_TRUE(open_target(p.files, p.shell, "https://example.com", "").ok());
  ASSERT_TRUE(open_target(p.files, p.shell, "::{645FF040-5081-101B-9F08-00AA002F954E}", "").ok());
  ASSERT_TRUE(open_target(p.files, p.shell, "C:\\Users\\user\\Desktop\\Site.lnk", "").ok());
  const auto list = launches(world);
  ASSERT_EQ(list.size(), 4u);
  const auto launch = [&](std::size_t i) {
    const auto& entry = list[i].as_object();
    return std::tuple(std::string(entry.at("file").as_string()), std::string(entry.at("parameters").as_string()),
                      std::string(entry.at("folder").as_string()));
  };
  EXPECT_EQ(launch(0), std::tuple("C:\\Tools\\notes.txt", "--a b", "C:\\Tools"));
  EXPECT_EQ(launch(1), std::tuple("https://example.com", "", ""));
  EXPECT_EQ(launch(2), std::tuple("explorer.exe", "shell:::{645FF040-5081-101B-9F08-00AA002F954E}", ""));
  // The shortcut itself is opened, never its resolved target.
  EXPECT_EQ(launch(3), std::tuple("C:\\Users\\user\\Desktop\\Site.lnk", "", "C:\\Users\\user\\Desktop"));
}

}  // namespace
}  // namespace orivane::items
