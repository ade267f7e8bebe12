// Whatever a user types, the program never leaves a key logically held: after every random sequence, once the
// user's fingers are off the keyboard, no modifier and no key whose key-down reached the system is still down.
#include <gtest/gtest.h>

#include <random>

#include "hook_fixture.hpp"
#include "hotkey/hotkey.hpp"

namespace orivane::input::testing {
namespace {

const std::vector<std::string> typed_keys = {"Ctrl", "Alt",   "RAlt", "Shift", "Win", "Tab",
                                             "Esc",  "Enter", "Left", "Q",     "A",   "2"};
const std::vector<std::optional<platform::WindowHandle>> foregrounds = {Windows::desktop, Windows::editor,
                                                                        Windows::overlay, std::nullopt};
const std::vector<std::string> pie_keys = {"", "Alt+Q", "Ctrl+Alt+Q", "Shift+Win+A"};

std::string one_sequence(std::mt19937& random, HookBench& bench) {
  auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
  const std::string pie = pie_keys[pick(pie_keys.size())];
  bench.flags.pie_hotkey_word = pie.empty() ? 0 : hotkey::hotkey_word(*hotkey::parse_hotkey(pie));
  bench.flags.switcher_enabled = pick(2) == 0;
  bench.flags.pie_or_runbar_shown = pick(3) == 0;
  bench.flags.switcher_refused = pick(5) == 0;
  bench.env.focused = foregrounds[pick(foregrounds.size())];
  bench.env.injection_works = pick(6) != 0;

  std::set<std::string> fingers;  // keys the user holds
  std::string words;
  const std::size_t length = 2 + pick(20);
  for (std::size_t i = 0; i < length; ++i) {
    const std::size_t choice = pick(10);
    if (choice == 0) {
      words += "@" + std::to_string(pick(900)) + " ";
    } else if (choice == 1) {
      words += "*Dummy+ *Dummy- ";  // a batch the program injected
    } else {
      const std::string& key = typed_keys[pick(typed_keys.size())];
      const bool release = fingers.contains(key) && pick(3) != 0;  // otherwise a press or an auto-repeat
      words += key + (release ? "- " : "+ ");
      if (release) {
        fingers.erase(key);
      } else {
        fingers.insert(key);
      }
    }
  }
  for (const auto& key : fingers) words += key + "- ";
  bench.type(words);
  return pie + " | " + words;
}

TEST(StuckKeys, NoKeyStaysHeldAfterRandomSequences) {
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  for (int run = 0; run < 1000; ++run) {
    HookBench bench(true, run % 7 == 0);
    const std::string sequence = one_sequence(random, bench);
    for (std::uint32_t code = 1; code < 256; ++code) {
      ASSERT_FALSE(bench.env.held[code]) << "seed " << seed << ", run " << run << ": " << key_name(code)
                                         << " held after " << sequence;
    }
  }
}

// Regression: a modifier of the pie's hot key released before the key stayed tracked as down inside the hook.
// The same sequences from a fixed seed, so that a failure replays: afterwards nothing is tracked as held and the
// switcher and bare Alt answer as on a fresh start.
TEST(StuckKeys, NoModifierStaysTrackedAfterRandomSequences) {
  constexpr unsigned seed = 20261215;
  std::mt19937 random(seed);
  for (int run = 0; run < 1000; ++run) {
    HookBench bench(true, run % 7 == 0);
    const std::string sequence = one_sequence(random, bench);
    ASSERT_EQ(problem_at_rest(bench), "") << "run " << run << ": " << sequence;
  }
}

}  // namespace
}  // namespace orivane::input::testing
