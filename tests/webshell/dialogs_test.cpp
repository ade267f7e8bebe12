#include "webshell/services/dialogs.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace orivane::webshell {
namespace {

using platform::FileDialogRequest;

// Answers every dialog with one preset outcome and keeps the requests.
class PresetFileDialogs final : public platform::FileDialogs {
 public:
  explicit PresetFileDialogs(core::Result<std::optional<std::string>> outcome) : m_outcome(std::move(outcome)) {}
  core::Result<std::optional<std::string>> choose(const FileDialogRequest& request) override {
    asked.push_back(request);
    return m_outcome;
  }
  core::Result<platform::PreparedDialog> prepare(const FileDialogRequest&) override {
    return platform::PreparedDialog{};
  }
  void cancel_open() override { ++cancels; }

  std::vector<FileDialogRequest> asked;
  int cancels = 0;

 private:
  core::Result<std::optional<std::string>> m_outcome;
};

TEST(Dialogs, FileAndFolderDialogsAreThePlatformsAndAFailureCountsAsCancelled) {
  struct Case {
    std::string name;
    core::Result<std::optional<std::string>> outcome;
    bool accepted;
    std::string path;
  };
  const std::vector<Case> cases{
      {"chosen", std::optional<std::string>("D:\\Spaces"), true, "D:\\Spaces"},
      {"cancelled", std::optional<std::string>(), false, ""},
      {"failed", core::user_error("no dialog"), false, ""},
  };
  for (const auto& [name, outcome, accepted, path] : cases) {
    PresetFileDialogs platform_dialogs(outcome);
    Dialogs dialogs(&platform_dialogs);
    const auto answer = dialogs
                            .ask({.kind = DialogKind::pick_folder,
                                  .title = "选择当作桌面的文件夹",
                                  .filters = {{"图片", {"png"}}},
                                  .start_folder = "D:\\"})
                            .get();
    EXPECT_EQ(answer.accepted, accepted) << name;
    EXPECT_EQ(answer.path, path) << name;
    ASSERT_EQ(platform_dialogs.asked.size(), 1u) << name;
    const auto& asked = platform_dialogs.asked.front();
    EXPECT_EQ(asked.kind, FileDialogRequest::Kind::pick_folder) << name;
    EXPECT_EQ(asked.title, "选择当作桌面的文件夹") << name;
    EXPECT_EQ(asked.start_folder, "D:\\") << name;
    ASSERT_EQ(asked.filters.size(), 1u) << name;
    EXPECT_EQ(asked.filters.front().extensions, std::vector<std::string>{"png"}) << name;
    EXPECT_TRUE(dialogs.pending().empty()) << name;
  }
}

// The system's dialog waits for the person until the test lets it go; a later one is answered at once.
class HeldFileDialogs final : public platform::FileDialogs {
 public:
  core::Result<std::optional<std::string>> choose(const FileDialogRequest&) override {
    if (asked++ == 0) {
      shown.set_value();
      let_go.get_future().wait();
    }
    return std::optional<std::string>("C:\\a.png");
  }
  core::Result<platform::PreparedDialog> prepare(const FileDialogRequest&) override {
    return platform::PreparedDialog{};
  }
  void cancel_open() override {}

  std::atomic<int> asked{0};
  std::promise<void> shown;
  std::promise<void> let_go;
};

// The owner of a system's dialog stays usable (the dialog runs on a thread of its own), so a second click opened a
// second modal dialog beside the first. It is refused unshown, a message is not, and once the first is answered a
// dialog opens again.
TEST(Dialogs, AFileOrFolderDialogAskedWhileOneIsOpenIsRefusedUnshown) {
  HeldFileDialogs platform_dialogs;
  Dialogs dialogs(&platform_dialogs);
  auto first = std::async(std::launch::async, [&] { return dialogs.choose_path({.kind = DialogKind::open_file}); });
  platform_dialogs.shown.get_future().wait();
  const auto second = dialogs.choose_path({.kind = DialogKind::pick_folder});
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().message, "已经打开了一个选择文件的窗口，请先在那里选好或取消");
  auto message = dialogs.ask({.kind = DialogKind::message, .title = "提示"});
  EXPECT_EQ(dialogs.pending().size(), 1u) << "a message is shown as ever";
  platform_dialogs.let_go.set_value();
  EXPECT_EQ(*first.get(), std::optional<std::string>("C:\\a.png"));
  EXPECT_EQ(platform_dialogs.asked, 1);
  EXPECT_TRUE(dialogs.choose_path({.kind = DialogKind::open_file})) << "the first was answered";
  EXPECT_EQ(platform_dialogs.asked, 2);
  dialogs.cancel_all();
}

TEST(Dialogs, MessagesStayWithTheStandInAndShutdownCancelsThePlatformsDialogs) {
  PresetFileDialogs platform_dialogs(std::optional<std::string>("C:\\a.png"));
  Dialogs dialogs(&platform_dialogs);
  auto confirmed = dialogs.ask({.kind = DialogKind::confirm, .title = "确认"});
  ASSERT_EQ(dialogs.pending().size(), 1u);
  EXPECT_TRUE(platform_dialogs.asked.empty());
  dialogs.cancel_all();
  EXPECT_FALSE(confirmed.get().accepted);
  EXPECT_EQ(platform_dialogs.cancels, 1);
}

// A dialog without an owner opens behind the window the person asked from: it belongs to the asking page's window
// where the page has one.
TEST(Dialogs, AFileOrFolderDialogBelongsToTheWindowOfThePageThatAsked) {
  PresetFileDialogs platform_dialogs{std::optional<std::string>()};
  Dialogs dialogs(&platform_dialogs, [](const std::string& label) -> std::optional<platform::WindowHandle> {
    if (label == "settings") return platform::WindowHandle{0x51};
    return std::nullopt;
  });
  (void)dialogs.ask({.kind = DialogKind::pick_folder, .owner_label = "settings"}).get();
  (void)dialogs.ask({.kind = DialogKind::open_file, .owner_label = "overlay-0"}).get();
  (void)dialogs.ask({.kind = DialogKind::open_file}).get();
  ASSERT_EQ(platform_dialogs.asked.size(), 3u);
  EXPECT_EQ(platform_dialogs.asked[0].owner, platform::WindowHandle{0x51});
  EXPECT_FALSE(platform_dialogs.asked[1].owner) << "a page without a native window (a browser's)";
  EXPECT_FALSE(platform_dialogs.asked[2].owner) << "asked by no page";
}

}  // namespace
}  // namespace orivane::webshell
