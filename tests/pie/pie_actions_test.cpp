/*
 * Checks two pie actions against a simulated system: showing the desktop through a command posted
 * to the taskbar, and Alt+Tab, which goes either to the program's own switcher or to the system as
 * key presses. The fixture joins the world, a hand-driven clock, the state and the shell. The
 * switcher route sends its signal over a channel at once, while the key route waits on a timer, so
 * the clock has to move before any keys show up in the world's record.
 */
#include "pie/pie_actions.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "core/manual_clock.hpp"
#include "support/sim_world.hpp"
#include "taskbar/taskbars.hpp"

namespace orivane::pie {
namespace {

struct ActionsFixture {
  testing::SimWorld sim;
  // Declared before the state, which is constructed with it, and so destroyed after it.
  core::ManualClock clock;
  // Before the state, so the state's timers stop before any task they run can reach a destroyed shell.
  webshell::Application shell{{.announce = [](std::string_view) {}}};
  state::AppState state{"C:\\data", config::Config{}, true, clock};
  state::Desktop desktop{shell, state, sim.platform(), [] {}};
  input::InputFlags flags;
  input::SignalSlot<input::SwitcherSignal> switcher;

  // Sums the steps over all batches. A world with no record of input counts as 0, so a test can
  // ask before anything was sent.
  std::size_t sent_keys() {
    const auto world = sim.state();
    const auto* input = world.if_contains("input");
    const auto* sent = input != nullptr ? input->as_object().if_contains("sent") : nullptr;
    std::size_t steps = 0;
    if (sent != nullptr) {
      for (const auto& batch : sent->as_array()) steps += batch.at("steps").as_array().size();
    }
    return steps;
  }
  // Runs what the timers have due after `step` and waits for it by a task scheduled behind it.
  void advance(std::chrono::milliseconds step) {
    clock.advance(step);
    std::atomic<bool> done{false};
    // Due at the clock's present time, and so behind the tasks that were due already. It writes to
    // a local by reference, so the function must not return before it has run.
    state.timers.schedule_after(std::chrono::milliseconds{0}, [&] { done = true; });
    while (!done) std::this_thread::yield();
  }
};

TEST(PieActions, ShowDesktopPostsToTheRealTaskbarOnly) {
  ActionsFixture f;
  auto& windows = f.sim.platform().windows;
  // Looked up before the tray host exists; afterwards the class name fits two windows.
  const auto taskbar = *windows.find_top_level("Shell_TrayWnd");
  // The program's own tray host carries the taskbar's class name; it sits above the real one.
  auto host = windows.create_window({.class_name = "Shell_TrayWnd", .rect = {0, 0, 1, 1}});
  ASSERT_TRUE(host);
  ASSERT_TRUE(windows.set_z_order(*host, platform::ZPlace::topmost));
  ASSERT_TRUE(windows.set_property(*host, "Tellumo.TrayHost", 1));
  EXPECT_EQ(taskbar::find_real_taskbar(windows), taskbar);

  f.state.pie.pie_shown = true;
  ASSERT_TRUE(pie_show_desktop(f.desktop));
  EXPECT_FALSE(f.state.pie.pie_shown) << "the pie closes first";
  const auto posted = f.sim.state().at("posted_commands").as_array();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].at("handle").to_number<std::uint64_t>(), taskbar.value);
  EXPECT_EQ(posted[0].at("command"), 407);

  f.sim.edit([](boost::json::object& world) {
    world["failures"] = {{"windows.post_command", {{"code", 5}, {"message", "Access is denied."}}}};
  });
  auto failed = pie_show_desktop(f.desktop);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().message, "显示桌面失败：Access is denied. (os error 5)");

  // The tray host still carries the class name, so the error below shows that it is not used as a
  // fallback. The posting failure set above is still in force, and the different message shows
  // that the search ends the action before any post.
  ASSERT_TRUE(windows.destroy_window(taskbar));
  failed = pie_show_desktop(f.desktop);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().message, "找不到 Windows 任务栏窗口");
}

TEST(PieActions, AltTabGoesToTheSwitcherWhenItCanTakeItElseToTheSystem) {
  const struct {
    const char* what;
    bool enabled;
    bool active;
    bool receiver;
    bool opens_switcher;
  } cases[] = {
      {"switcher on and idle", true, false, true, true},
      {"switcher off", false, false, true, false},
      {"switcher already open", true, true, true, false},
      {"no switcher thread listens", true, false, false, false},
  };
  for (const auto& c : cases) {
    // Flags and sent keys would carry over between cases if they shared a fixture.
    ActionsFixture f;
    f.flags.switcher_enabled = c.enabled;
    f.flags.switcher_active = c.active;
    auto [sender, receiver] = core::bounded_channel<input::SwitcherSignal>(input::switcher_channel_capacity);
    // With the receiving end closed the send fails, which is how a missing switcher thread looks
    // to the action.
    if (!c.receiver) receiver.close();
    f.switcher.set(std::move(sender));

    pie_alt_tab(f.desktop, f.flags, f.switcher);
    const auto signal = receiver.try_recv();
    EXPECT_EQ(signal.value.has_value(), c.opens_switcher) << c.what;
    if (signal) {
      EXPECT_EQ(*signal.value, input::SwitcherSignal(input::SwitcherOpen{.reverse = false, .sticky = true}));
    }
    // A switcher that was already open keeps its flag, since this action did not set it.
    EXPECT_EQ(f.flags.switcher_active.load(), c.opens_switcher || c.active)
        << c.what << ": a failed send clears its claim";
    EXPECT_EQ(f.flags.switcher_sticky.load(), c.opens_switcher) << c.what;
    // The system route waits 60 ms: nothing at 59, all six steps one millisecond later. When the
    // switcher took the request, the count stays 0 past that point too.
    f.advance(std::chrono::milliseconds{59});
    EXPECT_EQ(f.sent_keys(), 0u) << c.what;
    f.advance(std::chrono::milliseconds{1});
    EXPECT_EQ(f.sent_keys(), c.opens_switcher ? 0u : 6u) << c.what << ": Ctrl+Alt+Tab, down and up";
  }
}

}  // namespace
}  // namespace orivane::pie
