#include <gtest/gtest.h>

#include "contract/contract_world.hpp"
#include "core/text.hpp"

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

}  // namespace
}  // namespace orivane::contract
