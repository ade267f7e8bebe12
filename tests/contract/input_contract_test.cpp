#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include "contract/contract_world.hpp"
#include "core/stop.hpp"
#include "core/thread.hpp"
#include "support/eventually.hpp"

namespace orivane::contract {
namespace {

using namespace std::chrono_literals;
using platform::KeyEvent;
using platform::KeyStep;
using platform::Verdict;
using testing_support::generous_deadline;

constexpr std::uint16_t unassigned_key = 0xE8;
constexpr std::uint64_t marker = 0x4F524956;

// What another thread reports, waited for up to 10 s; none when it never came.
template <typename T>
std::optional<T> within_10s(std::future<T> future) {
  if (future.wait_for(10s) != std::future_status::ready) return std::nullopt;
  return future.get();
}

// A hook loop on its own thread that records the keys it sees and swallows the ones it is told to.
class RecordingHook {
 public:
  RecordingHook(platform::Input& input, std::vector<std::uint32_t> swallowed = {},
                std::function<void(const core::Result<void>&)> on_reinstalled = {})
      : m_swallowed(std::move(swallowed)) {
    auto ready = m_installed_promise.get_future();
    m_thread = core::NamedThread("recording hook", [this, &input, on_reinstalled](core::StopToken stop) {
      bool told = false;
      platform::HookCallbacks callbacks{[this](const KeyEvent& event) { return record(event); }, {}, on_reinstalled};
      const auto ran = input.run_hooks(
          callbacks,
          [&] {
            told = true;
            m_installed_promise.set_value(true);
          },
          stop);
      if (!told) m_installed_promise.set_value(false);
      m_result = ran.ok();
    });
    m_installed = within_10s(std::move(ready)).value_or(false);
  }

  bool installed() const { return m_installed; }
  bool ended_well() {
    m_thread.request_stop();
    m_thread.join();
    return m_result;
  }

  // Waits for `count` events.
  std::vector<KeyEvent> wait_for(std::size_t count) {
    std::unique_lock guard(m_lock);
    m_seen.wait_for(guard, generous_deadline, [&] { return m_events.size() >= count; });
    return m_events;
  }

 private:
  Verdict record(const KeyEvent& event) {
    std::lock_guard guard(m_lock);
    m_events.push_back(event);
    m_seen.notify_all();
    return std::find(m_swallowed.begin(), m_swallowed.end(), event.vk) != m_swallowed.end() ? Verdict::swallow
                                                                                            : Verdict::pass;
  }

  std::vector<std::uint32_t> m_swallowed;
  std::mutex m_lock;
  std::condition_variable m_seen;
  std::vector<KeyEvent> m_events;
  std::promise<bool> m_installed_promise;  // outlives the thread that keeps it
  bool m_installed = false;
  bool m_result = false;
  core::NamedThread m_thread;
};

TEST(InputContract, HooksInstallAndEndWhenStopped) {
  ContractWorld world;
  RecordingHook hook(world.platform().input);
  ASSERT_TRUE(hook.installed());
  EXPECT_TRUE(hook.ended_well());
}

TEST(InputContract, InjectedKeysReachTheHookAsOneMarkedBatch) {
  CONTRACT_REQUIRE(Capability::injected_keys);
  ContractWorld world;
  auto& input = world.platform().input;
  RecordingHook hook(input);
  ASSERT_TRUE(hook.installed());
  const KeyStep steps[] = {{unassigned_key, false}, {unassigned_key, true}};
  ASSERT_TRUE(input.send_keys(steps, marker));
  const auto events = hook.wait_for(2);
  ASSERT_EQ(events.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(events[i].vk, unassigned_key);
    EXPECT_EQ(events[i].up, i == 1);
    EXPECT_TRUE(events[i].injected);
    EXPECT_EQ(events[i].extra, marker);
  }
  EXPECT_TRUE(hook.ended_well());
}

TEST(InputContract, InjectedKeysCarryTheExtendedFlagOfTheKeysAKeyboardSendsWithIt) {
  CONTRACT_REQUIRE(Capability::injected_keys);
  ContractWorld world;
  auto& input = world.platform().input;
  struct Key {
    std::uint16_t vk;
    bool extended;
  };
  // Right and keypad 6, Home and keypad 7, right and left Ctrl share their keys' meaning; only the flag tells them.
  const Key keys[] = {{0x27, true},  {0x66, false}, {0x24, true}, {0x67, false},          {0xA3, true},
                      {0xA2, false}, {0x2E, true},  {0xAF, true}, {unassigned_key, false}};
  std::vector<std::uint32_t> swallowed;
  std::vector<KeyStep> steps;
  for (const auto& key : keys) {
    if (key.vk != unassigned_key) swallowed.push_back(key.vk);  // nothing else sees them
    steps.push_back({key.vk, false});
    steps.push_back({key.vk, true});
  }
  RecordingHook hook(input, swallowed);
  ASSERT_TRUE(hook.installed());
  ASSERT_TRUE(input.send_keys(steps, marker));
  const auto events = hook.wait_for(steps.size());
  ASSERT_EQ(events.size(), steps.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].vk, keys[i / 2].vk) << i;
    EXPECT_EQ(events[i].extended, keys[i / 2].extended) << "key " << keys[i / 2].vk;
  }
  EXPECT_TRUE(hook.ended_well());
}

TEST(InputContract, TheHooksAreInstalledAgainAfterAnUnlockAndAResumeAndStillDeliver) {
  CONTRACT_REQUIRE(Capability::injected_keys);
  CONTRACT_REQUIRE(Capability::session_notices);
  ContractWorld world;
  auto& system = world.platform();
  std::atomic<int> reinstalls{0};
  RecordingHook hook(system.input, {}, [&](const core::Result<void>& installed) { reinstalls += installed ? 1 : 0; });
  ASSERT_TRUE(hook.installed());
  const auto listener = system.windows.find_top_level("OrivaneInputHooks");
  ASSERT_TRUE(listener) << "the hook thread hears the session and the power notices";
  constexpr std::uint32_t session_change = 0x02B1;  // WM_WTSSESSION_CHANGE
  constexpr std::uint32_t power = 0x0218;           // WM_POWERBROADCAST
  // A lock, an unlock, a suspend and a resume after it, as the system sends them.
  for (const auto& [message, wparam] : std::vector<std::pair<std::uint32_t, std::uint64_t>>{
           {session_change, 7}, {session_change, 8}, {power, 4}, {power, 0x12}}) {
    ASSERT_TRUE(system.notify_area.post_message(*listener, message, wparam, 0));
  }
  EXPECT_TRUE(testing_support::eventually([&] { return reinstalls.load() == 2; }));
  const KeyStep steps[] = {{unassigned_key, false}, {unassigned_key, true}};
  ASSERT_TRUE(system.input.send_keys(steps, marker));
  EXPECT_EQ(hook.wait_for(2).size(), 2u) << "the hooks installed again deliver";
  EXPECT_EQ(reinstalls.load(), 2) << "only the unlock and the resume install them again";
  EXPECT_TRUE(hook.ended_well());
}

TEST(InputContract, OnlyPassedKeysChangeTheKeyState) {
  CONTRACT_REQUIRE(Capability::injected_keys);
  ContractWorld world;
  auto& input = world.platform().input;
  RecordingHook hook(input, {0x87});  // F24 is swallowed
  ASSERT_TRUE(hook.installed());
  const KeyStep down[] = {{unassigned_key, false}, {0x87, false}};
  ASSERT_TRUE(input.send_keys(down, 0));
  hook.wait_for(2);
  // The key state changes after the hook returned.
  EXPECT_TRUE(testing_support::eventually([&] { return input.is_key_down(unassigned_key); }));
  EXPECT_FALSE(input.is_key_down(0x87));
  const KeyStep up[] = {{unassigned_key, true}, {0x87, true}};
  ASSERT_TRUE(input.send_keys(up, 0));
  hook.wait_for(4);
  EXPECT_TRUE(testing_support::eventually([&] { return !input.is_key_down(unassigned_key); }));
  EXPECT_TRUE(hook.ended_well());
}

TEST(InputContract, AHotKeyIsHeldByOneOwnerAndReachesItOncePerPress) {
  ContractWorld world;
  auto& input = world.platform().input;
  const platform::HotKeyRegistration ctrl_alt_f13{1, true, true, false, false, 0x7C};
  std::promise<std::vector<int>> first_failed, second_failed;
  std::mutex lock;
  std::condition_variable pressed_cv;
  std::vector<int> pressed;
  core::NamedThread owner("hot key owner", [&](core::StopToken stop) {
    input.run_hotkeys(
        {ctrl_alt_f13}, [&](const std::vector<int>& failed) { first_failed.set_value(failed); },
        [&](int id) {
          std::lock_guard guard(lock);
          pressed.push_back(id);
          pressed_cv.notify_all();
        },
        stop);
  });
  const auto first = within_10s(first_failed.get_future());
  ASSERT_TRUE(first) << "the owner's registration never reported";
  EXPECT_TRUE(first->empty());
  core::NamedThread rival("hot key rival", [&](core::StopToken stop) {
    input.run_hotkeys(
        {ctrl_alt_f13}, [&](const std::vector<int>& failed) { second_failed.set_value(failed); }, [](int) {}, stop);
  });
  EXPECT_EQ(within_10s(second_failed.get_future()), (std::vector<int>{1}));

  if (ContractWorld::missing(Capability::injected_keys)) return;
  RecordingHook keys(input);  // the simulated world delivers keys through a hook holder
  const KeyStep press[] = {{17, false},  {18, false}, {0x7C, false}, {0x7C, false},
                           {0x7C, true}, {18, true},  {17, true}};
  ASSERT_TRUE(input.send_keys(press, 0));
  keys.wait_for(7);
  std::unique_lock guard(lock);
  ASSERT_TRUE(pressed_cv.wait_for(guard, generous_deadline, [&] { return !pressed.empty(); }))
      << "the press never reached its owner";
  EXPECT_EQ(pressed.front(), 1);
  CONTRACT_REQUIRE(Capability::norepeat_hotkeys);
  EXPECT_EQ(pressed, (std::vector<int>{1}));  // the repeated key-down is no second press
}

TEST(InputContract, AThreadOfNoWindowIsNone) {
  ContractWorld world;
  EXPECT_EQ(world.platform().windows.window_thread(platform::WindowHandle{0x7FFF0001}), 0u);
}

}  // namespace
}  // namespace orivane::contract
