#include <gtest/gtest.h>

#include <functional>

#include "hook_fixture.hpp"
#include "hotkey/hotkey.hpp"

namespace orivane::input::testing {
namespace {

std::uint64_t word_of(std::string_view text) { return hotkey::hotkey_word(*hotkey::parse_hotkey(text)); }

struct Case {
  std::string name;
  std::function<void(HookBench&)> setup;
  std::string words;
  std::string verdicts;
  std::string signals;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

void pie_alt_q(HookBench& bench) {
  bench.flags.pie_hotkey_word = word_of("Alt+Q");
  bench.env.focused = Windows::editor;
}
void switcher_on(HookBench& bench) {
  bench.flags.switcher_enabled = true;
  bench.env.focused = Windows::editor;
}

class HookStages : public ::testing::TestWithParam<Case> {};

TEST_P(HookStages, VerdictsAndSignals) {
  const Case& c = GetParam();
  HookBench bench;
  if (c.setup) c.setup(bench);
  EXPECT_EQ(bench.type(c.words), c.verdicts) << c.words;
  EXPECT_EQ(joined(bench.env.signals), c.signals) << c.words;
  for (std::uint32_t code = 1; code < 256; ++code) {
    EXPECT_FALSE(bench.env.held[code]) << "still held: " << key_name(code) << " after " << c.words;
  }
}

const Case stage_cases[] = {
    // Esc
    {"esc_cancels_shown_pie", [](HookBench& b) { b.flags.pie_or_runbar_shown = true; }, "Esc+ Esc-", "s s",
     "pie:cancel"},
    {"esc_passes_without_pie", nullptr, "Esc+ Esc-", "p p", ""},
    {"esc_passes_when_pie_channel_full",
     [](HookBench& b) {
       b.flags.pie_or_runbar_shown = true;
       b.env.pie_result = SendResult::full;
     },
     "Esc+ Esc-", "p p", ""},
    // The pie's hot key
    {"pie_hotkey_opens_and_releases", pie_alt_q, "Alt+ Q+ Q+ Q- Alt-", "p s s s p", "pie:open | pie:release"},
    {"pie_modifier_released_first", pie_alt_q, "Alt+ Q+ Q+ Alt- Q-", "p s s p s", "pie:open | pie:release"},
    {"pie_needs_exact_modifiers", pie_alt_q, "Ctrl+ Alt+ Q+ Q- Alt- Ctrl-", "p p p p p p", ""},
    {"pie_not_over_own_window",
     [](HookBench& b) {
       pie_alt_q(b);
       b.env.focused = Windows::settings;
     },
     "Alt+ Q+ Q- Alt-", "p p p p", ""},
    {"pie_key_passes_without_consumer",
     [](HookBench& b) {
       pie_alt_q(b);
       b.env.pie_result = SendResult::absent;
     },
     "Alt+ Q+ Q- Alt-", "p p p p", ""},
    {"pie_unparsed_word_zero_passes", [](HookBench& b) { b.env.focused = Windows::editor; }, "Alt+ Q+ Q- Alt-",
     "p p p p", ""},
    // The switcher
    {"alt_tab_opens_moves_commits", switcher_on, "Alt+ Tab+ Tab- Tab+ Tab- Alt-", "p s s s s p",
     "switcher:open | switcher:next | switcher:commit"},
    {"shift_reverses", switcher_on, "Alt+ Shift+ Tab+ Tab- Tab+ Tab- Shift- Alt-", "p p s s s s p p",
     "switcher:open,reverse | switcher:prev | switcher:commit"},
    {"ctrl_alt_tab_is_sticky", switcher_on, "Ctrl+ Alt+ Tab+ Tab- Alt- Tab+ Tab- Enter+ Enter- Ctrl-",
     "p p s s p s s s p p", "switcher:open,sticky | switcher:next | switcher:commit"},
    {"switcher_off_leaves_alt_tab_to_system", [](HookBench& b) { b.env.focused = Windows::editor; },
     "Alt+ Tab+ Tab- Alt-", "p p p p", ""},
    {"win_alt_tab_passes", switcher_on, "Win+ Alt+ Tab+ Tab- Alt- Win-", "p p p p p p", ""},
    {"esc_cancels_switcher", switcher_on, "Alt+ Tab+ Tab- Esc+ Esc- Alt-", "p s s s p p",
     "switcher:open | switcher:cancel"},
    {"arrows_move_switcher", switcher_on, "Alt+ Tab+ Tab- Left+ Left- Down+ Down- Alt-", "p s s s s s s p",
     "switcher:open | switcher:left | switcher:down | switcher:commit"},
    {"refused_switcher_passes_until_alt_up",
     [](HookBench& b) {
       switcher_on(b);
       b.flags.switcher_refused = true;
     },
     "Alt+ Tab+ Tab- Alt- Alt+ Tab+ Tab- Alt-", "p p p p p s s p", "switcher:open | switcher:commit"},
    {"full_switcher_channel_passes_tab",
     [](HookBench& b) {
       switcher_on(b);
       b.env.switcher_result = SendResult::full;
     },
     "Alt+ Tab+ Tab- Alt-", "p p p p", ""},
    // Marked keys skip the first three stages
    {"marked_keys_open_nothing",
     [](HookBench& b) {
       switcher_on(b);
       pie_alt_q(b);
     },
     "*Alt+ *Tab+ *Tab- *Q+ *Q- *Alt-", "p p p p p p", ""},
    {"marked_esc_leaves_pie", [](HookBench& b) { b.flags.pie_or_runbar_shown = true; }, "*Esc+ *Esc-", "p p", ""},
    // Bare Alt on the desktop
    {"bare_alt_triggers_and_hands_back_alt_up", nullptr, "Alt+ @100 Alt-", "p s", "inject:Dummy+ Dummy- Alt-"},
    {"right_alt_counts", nullptr, "RAlt+ @699 RAlt-", "p s", "inject:Dummy+ Dummy- RAlt-"},
    {"bare_alt_too_long", nullptr, "Alt+ @700 Alt-", "p p", ""},
    {"alt_with_other_key", nullptr, "Alt+ A+ A- Alt-", "p p p p", ""},
    {"alt_after_other_key_held", nullptr, "A+ Alt+ Alt- A-", "p p p p", ""},
    {"alt_auto_repeat", nullptr, "Alt+ Alt+ Alt-", "p p p", ""},
    {"marked_key_cancels_bare_alt", nullptr, "Alt+ *Dummy+ *Dummy- Alt-", "p p p p", ""},
    {"alt_on_other_program", [](HookBench& b) { b.env.focused = Windows::editor; }, "Alt+ Alt-", "p p", ""},
    {"alt_on_own_desktop_window", [](HookBench& b) { b.env.focused = Windows::overlay; }, "Alt+ Alt-", "p s",
     "inject:Dummy+ Dummy- Alt-"},
    {"alt_on_settings_window", [](HookBench& b) { b.env.focused = Windows::settings; }, "Alt+ Alt-", "p p", ""},
    {"alt_while_own_set_busy",
     [](HookBench& b) {
       b.env.focused = Windows::overlay;
       b.env.own_set_busy = true;
     },
     "Alt+ Alt-", "p p", ""},
    {"alt_without_window", [](HookBench& b) { b.env.focused = std::nullopt; }, "Alt+ Alt-", "p p", ""},
    {"bare_alt_without_injection_passes_alt_up", [](HookBench& b) { b.env.injection_works = false; }, "Alt+ Alt-",
     "p p", ""},
    // A swallowed key-up whose key-down reached the system is handed back
    {"key_held_into_switcher_is_released", switcher_on, "Left+ Alt+ Tab+ Tab- Left- Alt-", "p p s s s p",
     "switcher:open | inject:Left- | switcher:commit"},
    {"key_held_into_switcher_passes_without_injection",
     [](HookBench& b) {
       switcher_on(b);
       b.env.injection_works = false;
     },
     "Left+ Alt+ Tab+ Tab- Left- Alt-", "p p s s p p", "switcher:open | switcher:commit"},
};

INSTANTIATE_TEST_SUITE_P(Table, HookStages, ::testing::ValuesIn(stage_cases),
                         [](const auto& param_info) { return param_info.param.name; });

// The fault: the control page showed the pie's key passing over the settings window with no word of why.
TEST(PassReasons, SayWhyTheKeyOfThePieOrTheSwitcherPassed) {
  struct ReasonCase {
    std::string name;
    std::function<void(HookBench&)> setup;
    std::string words;
    std::string_view reason;
  };
  const ReasonCase reason_cases[] = {
      {"pie_over_own_window",
       [](HookBench& b) {
         pie_alt_q(b);
         b.env.focused = Windows::settings;
       },
       "Alt+ Q+", "the pie ignores its key while an Orivane window is in front"},
      {"pie_with_other_modifiers", pie_alt_q, "Ctrl+ Alt+ Q+", "the pie's key, but with other modifiers than its own"},
      {"pie_cannot_be_told",
       [](HookBench& b) {
         pie_alt_q(b);
         b.env.pie_result = SendResult::full;
       },
       "Alt+ Q+", "the pie's key, but the pie cannot open now"},
      {"switcher_off", [](HookBench& b) { b.env.focused = Windows::editor; }, "Alt+ Tab+",
       "the switcher is off: Alt+Tab is left to the system"},
      {"switcher_cannot_be_told",
       [](HookBench& b) {
         switcher_on(b);
         b.env.switcher_result = SendResult::full;
       },
       "Alt+ Tab+", "Alt+Tab, but the switcher cannot open now"},
      {"a_key_that_acted_needs_no_reason", pie_alt_q, "Alt+ Q+", ""},
      {"a_plain_key_needs_none", nullptr, "A+", ""},
      {"the_next_key_forgets_it", pie_alt_q, "Ctrl+ Alt+ Q+ A+", ""},
  };
  for (const ReasonCase& c : reason_cases) {
    HookBench bench;
    if (c.setup) c.setup(bench);
    bench.type(c.words);
    EXPECT_EQ(bench.hook->pass_reason(), c.reason) << c.name;
  }
}

TEST(BareAlt, SendsOneTriggerWithTheWindowAndState) {
  HookBench bench;
  bench.type("Alt+ @50 Alt-");
  const auto events = bench.alt_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], (AltEvent{Windows::desktop, true, false, true, false}));
}

TEST(BareAlt, QaModeSendsEveryAltEventButTriggersOnlyOnBareRelease) {
  HookBench bench(true, true);
  bench.type("Alt+ A+ A- Alt- Alt+ Alt-");
  const auto events = bench.alt_events();
  // The last is the injected Alt key-up that hands the swallowed one back: an Alt event, never a trigger.
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0], (AltEvent{Windows::desktop, false, true, true, false}));
  EXPECT_EQ(events[1], (AltEvent{Windows::desktop, false, false, true, false}));
  EXPECT_FALSE(events[2].trigger);
  EXPECT_TRUE(events[3].trigger);
  EXPECT_FALSE(events[4].trigger);
}

TEST(BareAlt, MouseButtonOrForegroundChangeCancels) {
  HookBench bench;
  bench.type("Alt+");
  bench.hook->on_mouse({platform::MouseAction::left, false, {}});
  bench.hook->on_mouse({platform::MouseAction::left, true, {}});
  EXPECT_EQ(bench.type("Alt-"), "p");

  bench.type("Alt+");
  bench.hook->on_mouse({platform::MouseAction::move, false, {5, 5}});
  bench.env.focused = Windows::overlay;
  EXPECT_EQ(bench.type("Alt-"), "p");
  EXPECT_TRUE(bench.alt_events().empty());
}

TEST(BareAlt, WithoutSenderTheStageIsInert) {
  HookBench bench(false);
  EXPECT_EQ(bench.type("Alt+ Alt-"), "p p");
}

TEST(Drops, FullOrClosedChannelsAreCountedAndNeverWaitedOn) {
  HookBench bench;
  bench.flags.pie_or_runbar_shown = true;
  bench.env.pie_result = SendResult::closed;
  bench.type("Esc+ Esc-");
  EXPECT_EQ(bench.flags.dropped_pie, 1u);
  EXPECT_FALSE(bench.flags.pie_escape_swallowed);

  for (int i = 0; i < 20; ++i) bench.type("Alt+ Alt-");  // nobody reads: the channel of 16 fills
  EXPECT_EQ(bench.flags.dropped_alt, 4u);
  bench.close_alt_channel();
  EXPECT_EQ(bench.type("Alt+ Alt-"), "p s");  // the key is still a bare Alt; only the event is lost
  EXPECT_EQ(bench.flags.dropped_alt, 5u);
}

TEST(Borrow, ANestedCallPassesUnchanged) {
  HookBench bench;
  bench.flags.pie_or_runbar_shown = true;
  std::optional<platform::Verdict> nested;
  bench.env.while_reading_foreground = [&] {
    bench.env.while_reading_foreground = nullptr;
    nested = bench.hook->on_key({vk::escape, false, false, false, 0});
  };
  bench.type("Alt+");
  EXPECT_EQ(nested, platform::Verdict::pass);
  EXPECT_TRUE(bench.env.signals.empty());  // the nested Esc did not cancel the shown pie
}

}  // namespace
}  // namespace orivane::input::testing
