/*
 * Decides whether the program in the foreground forbids opening the pie. One half feeds hand-made
 * facts to the pure decision function, which returns the first matching reason or nothing; the
 * other reads the facts from the simulated system and passes them to the same decision. Facts that
 * could not be read stay empty and never count against opening.
 */
#include "pie/refusal.hpp"

#include <gtest/gtest.h>

#include "support/sim_world.hpp"

namespace orivane::pie {
namespace {

using platform::window_style::caption;
using platform::window_style::maximize;
using platform::window_style::popup;

constexpr platform::Rect screen{0, 0, 1920, 1080};

// By default the window covers the whole monitor and has an ordinary class, so each case changes
// only the fact it is about.
ForegroundFacts window_of(std::string program, std::uint32_t style, platform::Rect rect = screen,
                          std::string class_name = "AppWindow") {
  return {.notification_state = 5,
          .program = std::move(program),
          .has_window = true,
          .class_name = std::move(class_name),
          .style = style,
          .window_rect = rect,
          .monitor_rect = screen};
}

TEST(PieRefusal, ChecksRunInOrderAndTheFirstReasonWins) {
  const std::vector<std::string> excluded{"explorer.exe", "game.exe"};
  // This program is also on the exclusion list, so two reasons apply at once and the result shows
  // which is checked first.
  auto d3d = window_of("game.exe", popup);
  d3d.notification_state = 3;
  auto no_window = ForegroundFacts{.program = "mpv.exe"};
  // Smaller than the monitor, so that with the shell query missing no other check could give a
  // reason either.
  auto shell_failed = window_of("notepad.exe", popup, {0, 0, 800, 600});
  shell_failed.notification_state.reset();
  auto unknown_rect = window_of("mpv.exe", popup);
  unknown_rect.window_rect.reset();
  // Coverage is compared edge by edge: a window from -8 to 1928 still covers the monitor, one that
  // ends at 1079 leaves a row free and passes. A caption consists of two style bits, and
  // 0x00800000 is just one of them, so that window still counts as borderless.
  const struct {
    const char* what;
    ForegroundFacts facts;
    std::optional<std::string> reason;
  } cases[] = {
      {"full-screen Direct3D before the exclusion list", d3d, "独占全屏程序"},
      {"the exclusion list before the desktop test", window_of("explorer.exe", popup, screen, "Progman"),
       "explorer.exe 在排除名单中"},
      {"the desktop is never full-screen", window_of("", popup, screen, "WorkerW"), std::nullopt},
      {"borderless over the monitor", window_of("mpv.exe", popup), "全屏窗口 mpv.exe"},
      {"borderless over more than the monitor", window_of("mpv.exe", popup, {-8, -8, 1928, 1088}), "全屏窗口 mpv.exe"},
      {"an unknown program over the monitor", window_of("", popup), "全屏窗口 "},
      {"a listed browser passes", window_of("chrome.exe", popup), std::nullopt},
      {"maximized is never full-screen", window_of("mpv.exe", popup | maximize), std::nullopt},
      {"a full caption is never full-screen", window_of("mpv.exe", caption), std::nullopt},
      {"half a caption still counts", window_of("mpv.exe", 0x00800000), "全屏窗口 mpv.exe"},
      {"a smaller window passes", window_of("mpv.exe", popup, {0, 0, 1920, 1079}), std::nullopt},
      {"no foreground window", no_window, std::nullopt},
      {"an unreadable rectangle is no objection", unknown_rect, std::nullopt},
      {"a failed shell query is no objection", shell_failed, std::nullopt},
      {"an empty name matches no exclusion", window_of("", popup, {0, 0, 10, 10}), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal_reason(c.facts, excluded), c.reason) << c.what;
}

TEST(PieRefusal, ReadsTheForegroundFromTheSystem) {
  testing::SimWorld sim;
  auto& windows = sim.platform().windows;
  auto player = windows.create_window({.class_name = "mpv", .rect = {0, 0, 1920, 1080}, .visible = true});
  ASSERT_TRUE(player);
  // The program name is passed in, while the class, the rectangle and the monitor are read through
  // the window handle.
  const auto facts = read_foreground(sim.platform(), *player, "mpv.exe");
  EXPECT_TRUE(facts.has_window);
  EXPECT_EQ(facts.class_name, "mpv");
  EXPECT_EQ(facts.window_rect, (platform::Rect{0, 0, 1920, 1080}));
  ASSERT_TRUE(facts.monitor_rect);
  EXPECT_EQ(refusal_reason(facts, {}), "全屏窗口 mpv.exe");

  // No window has this handle, as when the foreground window closes between being noticed and
  // being read. The rectangle stays empty and the pie may open.
  const auto gone = read_foreground(sim.platform(), platform::WindowHandle{0x7777}, "ghost.exe");
  EXPECT_FALSE(gone.window_rect);
  EXPECT_EQ(refusal_reason(gone, {}), std::nullopt);
}

}  // namespace
}  // namespace orivane::pie
