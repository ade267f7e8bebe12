#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "contract/contract_world.hpp"
#include "core/text.hpp"
#include "support/eventually.hpp"

namespace orivane::contract {
namespace {

using platform::FileDialogRequest;
using namespace platform::file_dialog_option;

// Folder texts as a dialog may give them back: any case, with or without a closing separator.
std::string folder_key(std::string folder) {
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return core::to_lower(folder);
}

TEST(FileDialogsContract, RequestsBecomeTheDialogsOptionsAndFileTypes) {
  struct Case {
    FileDialogRequest request;
    std::uint32_t options;
    std::vector<platform::FileTypePattern> types;
  };
  const std::vector<Case> cases{
      {{.kind = FileDialogRequest::Kind::open_file,
        .title = "选择程序或快捷方式",
        .filters = {{"程序和快捷方式", {"exe", "lnk"}}, {"没有扩展名", {}}, {"所有文件", {"*"}}}},
       force_filesystem | no_change_dir | path_must_exist | file_must_exist,
       {{"程序和快捷方式", "*.exe;*.lnk"}, {"所有文件", "*.*"}}},
      {{.kind = FileDialogRequest::Kind::pick_folder, .title = "选择当作桌面的文件夹", .filters = {{"图片", {"png"}}}},
       force_filesystem | no_change_dir | path_must_exist | pick_folders,
       {}},
  };
  for (const auto& [request, options, types] : cases) {
    const auto setup = platform::file_dialog_setup(request);
    EXPECT_EQ(setup.options, options) << request.title;
    EXPECT_EQ(setup.types, types) << request.title;
    EXPECT_EQ(setup.title, request.title);
  }
}

TEST(FileDialogsContract, AFileDialogIsSetUpWithItsFiltersAndStartFolder) {
  ContractWorld world;
  const auto prepared =
      world.platform().file_dialogs.prepare({.kind = FileDialogRequest::Kind::open_file,
                                             .title = "选择框背景图片",
                                             .filters = {{"图片", {"jpg", "png"}}, {"所有文件", {"*"}}},
                                             .start_folder = world.scratch()});
  ASSERT_TRUE(prepared) << prepared.error().message;
  const std::uint32_t asked = force_filesystem | no_change_dir | path_must_exist | file_must_exist;
  EXPECT_EQ(prepared->options & asked, asked);
  EXPECT_EQ(prepared->options & pick_folders, 0u);
  EXPECT_EQ(prepared->type_index, 1u) << "the first filter is chosen";
  EXPECT_EQ(folder_key(prepared->folder), folder_key(world.scratch()));
}

TEST(FileDialogsContract, AFolderDialogPicksFoldersAndLeavesOutAStartFolderThatIsGone) {
  ContractWorld world;
  const std::string gone = world.in_scratch("gone");
  const auto prepared = world.platform().file_dialogs.prepare(
      {.kind = FileDialogRequest::Kind::pick_folder, .title = "选择当作桌面的文件夹", .start_folder = gone});
  ASSERT_TRUE(prepared) << prepared.error().message;
  const std::uint32_t asked = force_filesystem | pick_folders;
  EXPECT_EQ(prepared->options & asked, asked);
  EXPECT_NE(folder_key(prepared->folder), folder_key(gone));
}

// Windows activates a modal dialog's owner when the dialog ends, and activation brings a window to the front. A window
// that is never activated (the desktop's overlay, kept at the bottom of the z-order) keeps its place when a dialog it
// owns ends: still below the window that was above it, and not the foreground.
TEST(FileDialogsContract, ADialogOwnedByANoActivateWindowLeavesItWhereItWas) {
  CONTRACT_REQUIRE(Capability::dialog_windows);
  ContractWorld world;
  auto& system = world.platform();
  auto& windows = system.windows;
  const auto desk = windows.create_window(
      {.class_name = "OrivaneContractDesk",
       .title = "desk",
       .rect = {0, 0, 1200, 900},
       .ex_style = platform::window_ex_style::no_activate | platform::window_ex_style::tool_window,
       .visible = true});
  const auto app = windows.create_window(
      {.class_name = "OrivaneContractApp", .title = "app", .rect = {100, 100, 900, 700}, .visible = true});
  ASSERT_TRUE(desk && app);
  const auto desk_below_app = [&] {
    const auto order = windows.top_level_windows();
    return std::find(order.begin(), order.end(), *app) < std::find(order.begin(), order.end(), *desk);
  };
  // Wine stacks newly shown windows again as the display's events about them arrive, which may be after the
  // request on a busy machine: the desk is sent to the bottom until it stays there.
  ASSERT_TRUE(testing_support::eventually(
      [&] { return windows.set_z_order(*desk, platform::ZPlace::bottom) && desk_below_app(); }));

  const std::string title = "选择框背景图片 (contract)";
  core::Result<std::optional<std::string>> chosen = std::optional<std::string>();
  std::thread person([&] {
    chosen = system.file_dialogs.choose({.kind = FileDialogRequest::Kind::open_file, .title = title, .owner = *desk});
  });
  const auto dialog_shown = [&] {
    const auto order = windows.top_level_windows();
    return std::any_of(order.begin(), order.end(), [&](platform::WindowHandle window) {
      const auto info = windows.info(window);
      return info && info->title == title && windows.is_visible(window);
    });
  };
  EXPECT_TRUE(testing_support::eventually(dialog_shown));
  system.file_dialogs.cancel_open();
  person.join();
  ASSERT_TRUE(chosen) << chosen.error().message;
  EXPECT_FALSE(*chosen) << "cancelled";
  // Whatever the dialog's end set off on the window thread has run once a change made there answers.
  ASSERT_TRUE(windows.set_title(*desk, "desk"));
  EXPECT_TRUE(desk_below_app());
  EXPECT_NE(windows.foreground(), *desk);
  (void)windows.destroy_window(*app);
  (void)windows.destroy_window(*desk);
}

}  // namespace
}  // namespace orivane::contract
