#include <gtest/gtest.h>

#include "support/sim_world.hpp"

namespace orivane::platform {
namespace {

using testing::SimWorld;

TEST(FileDialogs, EachDialogTakesTheWorldsNextAnswerAndIsRecorded) {
  SimWorld sim;
  sim.edit([](boost::json::object& state) {
    state["file_dialog_answers"] = boost::json::array{"C:\\Pictures\\a.png", nullptr};
  });
  auto& dialogs = sim.platform().file_dialogs;
  const FileDialogRequest picture{
      .kind = FileDialogRequest::Kind::open_file, .title = "选择这个桌面的壁纸", .filters = {{"图片", {"jpg", "png"}}}};
  const FileDialogRequest folder{
      .kind = FileDialogRequest::Kind::pick_folder, .title = "选择当作桌面的文件夹", .start_folder = "D:\\Spaces"};
  const std::vector<std::optional<std::string>> expected{"C:\\Pictures\\a.png", std::nullopt, std::nullopt};
  const FileDialogRequest* asked[] = {&picture, &folder, &picture};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto chosen = dialogs.choose(*asked[i]);
    ASSERT_TRUE(chosen) << chosen.error().message;
    EXPECT_EQ(*chosen, expected[i]) << i;
  }
  const auto state = sim.state();
  EXPECT_EQ(state.at("file_dialog_answers"), boost::json::array{}) << "answers are used once";
  const auto& shown = state.at("file_dialogs").as_array();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].at("title"), "选择这个桌面的壁纸");
  EXPECT_EQ(shown[0].at("types"), (boost::json::array{"图片|*.jpg;*.png"}));
  EXPECT_EQ(shown[1].at("folder"), "D:\\Spaces");
  EXPECT_EQ(shown[1].at("options").as_int64() & file_dialog_option::pick_folders, file_dialog_option::pick_folders);
}

TEST(FileDialogs, AnAnswerListThatDoesNotReadIsAnErrorAndNotReplaced) {
  SimWorld sim;
  sim.edit([](boost::json::object& state) { state["file_dialog_answers"] = "C:\\a.png"; });
  const auto chosen = sim.platform().file_dialogs.choose({.title = "选择"});
  ASSERT_FALSE(chosen);
  EXPECT_NE(chosen.error().message.find("file_dialog_answers"), std::string::npos) << chosen.error().message;
  EXPECT_EQ(sim.state().at("file_dialog_answers"), "C:\\a.png");
}

}  // namespace
}  // namespace orivane::platform
