// Regression: a modifier of the pie's hot key released before the key stayed tracked as down, so the switcher
// and bare Alt went wrong afterwards. Each row holds one modifier: released after its key, then before it (a
// later cycle would have healed the fault), for the pie's hot key and for the pie opened inside the switcher.
#include <gtest/gtest.h>

#include "hook_fixture.hpp"
#include "hotkey/hotkey.hpp"

namespace orivane::input::testing {
namespace {

struct ReleaseOrder {
  std::string name;
  std::string pie_hotkey;
  std::string words;
  std::string verdicts;
  std::string signals;
};
void PrintTo(const ReleaseOrder& row, std::ostream* out) { *out << row.name; }

class ModifierRelease : public ::testing::TestWithParam<ReleaseOrder> {};

TEST_P(ModifierRelease, LeavesNoModifierTracked) {
  const ReleaseOrder& row = GetParam();
  HookBench bench;
  bench.flags.pie_hotkey_word = hotkey::hotkey_word(*hotkey::parse_hotkey(row.pie_hotkey));
  bench.flags.switcher_enabled = true;
  bench.env.focused = Windows::editor;
  EXPECT_EQ(bench.type(row.words), row.verdicts) << row.words;
  EXPECT_EQ(joined(bench.env.signals), row.signals) << row.words;
  EXPECT_EQ(problem_at_rest(bench), "") << row.words;
}

const std::string pie_twice = "pie:open | pie:release | pie:open | pie:release";

const ReleaseOrder release_orders[] = {
    // The pie's hot key alone
    {"pie_alt", "Alt+Q", "Alt+ Q+ Q- Alt- Alt+ Q+ Alt- Q-", "p s s p p s p s", pie_twice},
    {"pie_ctrl", "Ctrl+Q", "Ctrl+ Q+ Q- Ctrl- Ctrl+ Q+ Ctrl- Q-", "p s s p p s p s", pie_twice},
    {"pie_shift", "Ctrl+Shift+Q", "Ctrl+ Shift+ Q+ Q- Shift- Ctrl- Ctrl+ Shift+ Q+ Shift- Q- Ctrl-",
     "p p s s p p p p s p s p", pie_twice},
    {"pie_win", "Win+Q", "Win+ Q+ Q- Win- Win+ Q+ Win- Q-", "p s s p p s p s", pie_twice},
    {"pie_ctrl_then_alt", "Ctrl+Alt+Q", "Ctrl+ Alt+ Q+ Q- Alt- Ctrl- Ctrl+ Alt+ Q+ Ctrl- Alt- Q-",
     "p p s s p p p p s p p s", pie_twice},
    // The switcher's own key, then the pie opened while the switcher is open
    {"switcher_alt", "Alt+Q", "Alt+ Tab+ Alt- Tab- Alt+ Tab+ Tab- Q+ Alt- Q-", "p s p p p s s s p s",
     "switcher:open | switcher:commit | switcher:open | pie:open | pie:release | switcher:commit"},
    {"switcher_ctrl", "Ctrl+Alt+Q",
     "Ctrl+ Alt+ Tab+ Ctrl- Tab- Alt- Enter+ Enter- Ctrl+ Alt+ Tab+ Tab- Q+ Ctrl- Q- Alt- Enter+ Enter-",
     "p p s p s p s p p p s s s p s p s p",
     "switcher:open,sticky | switcher:commit | switcher:open,sticky | pie:open | pie:release | switcher:commit"},
    {"switcher_shift", "Alt+Shift+Q", "Alt+ Shift+ Tab+ Shift- Tab- Alt- Alt+ Shift+ Tab+ Tab- Q+ Shift- Q- Alt-",
     "p p s p s p p p s s s p s p",
     "switcher:open,reverse | switcher:commit | switcher:open,reverse | pie:open | pie:release | switcher:commit"},
    {"switcher_win", "Alt+Win+Q", "Win+ Alt+ Tab+ Win- Tab- Alt- Alt+ Tab+ Tab- Win+ Q+ Win- Q- Alt-",
     "p p p p p p p s s p s p s p", "switcher:open | pie:open | pie:release | switcher:commit"},
};

INSTANTIATE_TEST_SUITE_P(Table, ModifierRelease, ::testing::ValuesIn(release_orders),
                         [](const auto& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace orivane::input::testing
