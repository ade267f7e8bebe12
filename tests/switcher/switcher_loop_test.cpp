#include "switcher/switcher_loop.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "core/manual_clock.hpp"
#include "core/thread.hpp"
#include "input/synthetic.hpp"

namespace orivane::switcher {
namespace {

using namespace std::chrono_literals;
using input::SwitcherKey;
using input::SwitcherOpen;

// Records what the loop asks for, as lines; a show stores a payload the way the real one does.
class RecordingActions final : public SwitcherActions {
 public:
  RecordingActions(SwitcherSlot& slot) : m_slot(slot) {}

  std::uint32_t notification = 5;
  std::atomic<bool> alt_down{false};

  bool shutting_down() override { return false; }
  core::Result<std::uint32_t> notification_state() override { return notification; }
  bool alt_down_now() override { return alt_down.load(); }
  void send_keys(std::span<const platform::KeyStep> steps) override {
    std::string line = "keys";
    for (const auto& step : steps) line += " " + std::to_string(step.vk) + (step.up ? "^" : "v");
    record(line);
  }
  void quick_switch(bool reverse, std::int32_t moves) override {
    record("quick " + std::string(reverse ? "reverse " : "") + std::to_string(moves));
  }
  void show(bool reverse, bool sticky, std::int32_t moves) override {
    m_slot.replace({m_slot.next_sequence(), "\\\\.\\DISPLAY1", "solid", std::nullopt, reverse, sticky, moves});
    record("show " + std::string(reverse ? "reverse " : "") + std::string(sticky ? "sticky " : "") +
           std::to_string(moves));
  }
  void emit_key(std::string_view word) override { record("key " + std::string(word)); }

  // Waits (in real time, briefly) until `count` lines were recorded, and gives them all.
  std::vector<std::string> lines(std::size_t count) {
    std::unique_lock lock(m_lock);
    m_changed.wait_for(lock, 5s, [&] { return m_lines.size() >= count; });
    return m_lines;
  }

 private:
  void record(std::string line) {
    std::lock_guard guard(m_lock);
    m_lines.push_back(std::move(line));
    m_changed.notify_all();
  }
  SwitcherSlot& m_slot;
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::vector<std::string> m_lines;
};

const std::string dummy_keys = [] {
  std::string line = "keys";
  for (const auto& step : input::dummy_key_sequence()) line += " " + std::to_string(step.vk) + (step.up ? "^" : "v");
  return line;
}();

struct LoopFixture {
  core::ManualClock clock;
  input::InputFlags flags;
  SwitcherSlot slot;
  RecordingActions actions{slot};
  std::optional<core::Sender<input::SwitcherSignal>> sender;
  core::NamedThread thread;

  LoopFixture() {
    auto [tx, rx] = core::bounded_channel<input::SwitcherSignal>(input::switcher_channel_capacity, clock);
    sender.emplace(std::move(tx));
    thread = core::NamedThread("switcher", [this, receiver = std::make_shared<decltype(rx)>(std::move(rx))] {
      switcher_main(*receiver, actions, flags, slot, clock);
    });
  }
  ~LoopFixture() {
    sender.reset();  // closing the channel ends the loop
    thread = {};
  }
  void send(input::SwitcherSignal signal) { ASSERT_TRUE(sender->send(signal)); }
  // The hook's part of an Alt+Tab: it marks the cycle active and sends the open.
  void open(bool reverse = false, bool sticky = false) {
    flags.switcher_active.store(true);
    flags.switcher_sticky.store(sticky);
    flags.switcher_modifiers.store(input::modifier_alt);
    send(SwitcherOpen{reverse, sticky});
  }
  void advance_after_wait(std::chrono::milliseconds step) {
    clock.await_timed_waits(1);
    clock.advance(step);
  }
};

TEST(SwitcherLoop, AQuickAltTabSwitchesAtOnceWithTheStepsMade) {
  struct Case {
    bool reverse;
    std::vector<std::string_view> keys;  // after the open, within 90 ms
    std::string expected;
  };
  const Case cases[] = {
      {false, {"commit"}, "quick 0"},
      {true, {"commit"}, "quick reverse 0"},
      {false, {"next", "next", "commit"}, "quick 2"},  // three Tabs: the open's own Tab does not count
      {false, {"left", "up", "right", "commit"}, "quick -1"},
  };
  for (const auto& c : cases) {
    LoopFixture f;
    f.open(c.reverse);
    for (const auto word : c.keys) f.send(SwitcherKey{word});
    EXPECT_EQ(f.actions.lines(2), (std::vector<std::string>{dummy_keys, c.expected}));
  }
}

TEST(SwitcherLoop, CancelledWithinTheMomentNothingHappens) {
  LoopFixture f;
  f.open();
  f.send(SwitcherKey{"cancel"});
  f.open();  // the next cycle shows that the first one ended without a switch
  f.send(SwitcherKey{"commit"});
  EXPECT_EQ(f.actions.lines(3), (std::vector<std::string>{dummy_keys, dummy_keys, "quick 0"}));
}

TEST(SwitcherLoop, PastTheMomentTheSwitcherShowsAndKeysGoToItsPage) {
  LoopFixture f;
  f.open();
  f.send(SwitcherKey{"next"});
  f.advance_after_wait(quick_switch_window);
  EXPECT_EQ(f.actions.lines(2).back(), "show 1");
  f.send(SwitcherKey{"down"});
  f.send(SwitcherKey{"commit"});  // the hook saw Alt go up
  EXPECT_EQ(f.actions.lines(4), (std::vector<std::string>{dummy_keys, "show 1", "key down", "key commit"}));
}

TEST(SwitcherLoop, AnAltReleaseTheHookMissedCommitsOnceAndNeverWhenSticky) {
  LoopFixture f;
  f.open();
  f.advance_after_wait(quick_switch_window);
  ASSERT_EQ(f.actions.lines(2).back(), "show 0");
  // Each poll: the change is made while the loop waits, then the poll's time passes.
  const auto poll = [&](auto change) {
    f.clock.await_timed_waits(1);
    change();
    f.clock.advance(commit_poll);
  };
  poll([] {});  // the hook still has Alt down
  poll([&] {
    f.flags.switcher_modifiers.store(0);
    f.actions.alt_down = true;  // the hook missed the release, but the system has Alt down
  });
  poll([&] { f.actions.alt_down = false; });
  poll([] {});
  f.send(SwitcherKey{"prev"});  // a marker: everything before it has been handled
  EXPECT_EQ(f.actions.lines(4), (std::vector<std::string>{dummy_keys, "show 0", "key commit", "key prev"}));
  EXPECT_FALSE(f.flags.switcher_active.load());

  LoopFixture sticky;
  sticky.open(false, true);
  ASSERT_EQ(sticky.actions.lines(1), (std::vector<std::string>{"show sticky 0"}));
  sticky.flags.switcher_modifiers.store(0);
  sticky.send(SwitcherKey{"next"});
  EXPECT_EQ(sticky.actions.lines(2), (std::vector<std::string>{"show sticky 0", "key next"}));
  EXPECT_TRUE(sticky.flags.switcher_active.load());
}

TEST(SwitcherLoop, UnderAFullScreenGameTheTabGoesBackToTheSystem) {
  struct Case {
    bool sticky;
    bool alt_held;
    bool refused;
  };
  for (const Case c : {Case{false, true, true}, Case{false, false, false}, Case{true, true, false}}) {
    LoopFixture f;
    f.actions.notification = full_screen_direct3d;
    f.flags.switcher_active.store(true);
    f.flags.switcher_modifiers.store(c.alt_held ? input::modifier_alt : 0);
    f.send(SwitcherOpen{false, c.sticky});
    f.send(SwitcherKey{"next"});  // no switcher on screen: dropped
    f.send(SwitcherOpen{false, c.sticky});
    EXPECT_EQ(f.actions.lines(2), (std::vector<std::string>{"keys 9v 9^", "keys 9v 9^"}));
    EXPECT_FALSE(f.flags.switcher_active.load());
    EXPECT_EQ(f.flags.switcher_refused.load(), c.refused) << c.sticky << c.alt_held;
    EXPECT_FALSE(f.slot.copy());
  }
}

}  // namespace
}  // namespace orivane::switcher
