#include "webshell/services/notify_icon.hpp"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>

namespace orivane::webshell {
namespace {

using platform::NotifyIconPointer;

// Keeps what the notify icon asked the platform for, and stands in for the person clicking the icon.
class RecordingNotifyIcons final : public platform::NotifyIcons {
 public:
  core::Result<std::unique_ptr<platform::NotifyIcon>> show(const platform::NotifyIconSetup& setup,
                                                           platform::NotifyIconHandlers handlers) override {
    if (refuse) return core::user_error("no notification area");
    shown = setup;
    clicked_by = std::move(handlers);
    return std::unique_ptr<platform::NotifyIcon>(std::make_unique<Shown>());
  }

  bool refuse = false;
  platform::NotifyIconSetup shown;
  platform::NotifyIconHandlers clicked_by;  // what the person's clicks reach

 private:
  struct Shown final : platform::NotifyIcon {
    core::Result<void> set_tooltip(std::string_view) override { return core::ok(); }
    platform::MenuHandle menu() const override { return {}; }
    platform::WindowHandle window() const override { return {}; }
  };
};

const NotifyIconContent icon{
    "main", "Orivane", {{"collection", "打开应用集合"}, {"toggle", "切换"}, {"", ""}, {"quit", "退出"}}};

TEST(NotifyIconService, ThePlatformsIconCarriesTheMenuAndItsCommandsAndClicksReachTheHandlersOnTheMainLoop) {
  boost::asio::io_context main_loop;
  RecordingNotifyIcons icons;
  NotifyIconService notify_icon(main_loop, &icons);
  std::vector<std::string> chosen;
  std::vector<std::pair<PointerButton, ButtonState>> clicks;
  ASSERT_TRUE(notify_icon.build(
      icon, [&](const std::string& item) { chosen.push_back(item); },
      [&](const NotifyIconEvent& event) { clicks.emplace_back(event.button, event.state); }));
  EXPECT_EQ(icons.shown.tooltip, "Orivane");
  std::vector<std::pair<std::uint32_t, std::string>> menu;
  for (const auto& entry : icons.shown.menu) menu.emplace_back(entry.command, entry.text);
  EXPECT_EQ(menu, (std::vector<std::pair<std::uint32_t, std::string>>{
                      {1, "打开应用集合"}, {2, "切换"}, {0, ""}, {4, "退出"}}));

  icons.clicked_by.on_command(4);
  icons.clicked_by.on_command(1);
  icons.clicked_by.on_pointer({NotifyIconPointer::Button::right, true});
  icons.clicked_by.on_pointer({NotifyIconPointer::Button::left, false});
  EXPECT_TRUE(chosen.empty()) << "the handlers wait for the main loop";
  main_loop.run();
  EXPECT_EQ(chosen, (std::vector<std::string>{"quit", "collection"}));
  EXPECT_EQ(clicks, (std::vector<std::pair<PointerButton, ButtonState>>{{PointerButton::right, ButtonState::down},
                                                                        {PointerButton::left, ButtonState::up}}));
}

TEST(NotifyIconService, AnIconThePlatformCannotShowFailsTheBuildAndLeavesNoIcon) {
  boost::asio::io_context main_loop;
  RecordingNotifyIcons icons;
  icons.refuse = true;
  NotifyIconService notify_icon(main_loop, &icons);
  const auto built = notify_icon.build(
      icon, [](const std::string&) {}, [](const NotifyIconEvent&) {});
  ASSERT_FALSE(built);
  EXPECT_EQ(built.error().message, "no notification area");
  EXPECT_FALSE(notify_icon.icon());
}

}  // namespace
}  // namespace orivane::webshell
