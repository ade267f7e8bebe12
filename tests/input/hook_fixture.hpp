#pragma once
// A keyboard world for the hook's decisions: keys typed as short words ("Alt+" down, "Alt-" up, "*Tab+" carries
// the program's marker, "@700" lets 700 ms pass), the key state kept as the system would keep it (only passed
// events change it), injected keys typed back through the hook, and every signal written down as a word.

#include <algorithm>
#include <bitset>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/manual_clock.hpp"
#include "input/hook_environment.hpp"
#include "input/input_flags.hpp"
#include "input/keyboard_hook.hpp"
#include "input/keys.hpp"

namespace orivane::input::testing {

inline const std::map<std::string, std::uint32_t>& key_names() {
  static const std::map<std::string, std::uint32_t> names = {{"Tab", vk::tab},
                                                             {"Enter", vk::enter},
                                                             {"Esc", vk::escape},
                                                             {"Left", vk::left},
                                                             {"Up", vk::up},
                                                             {"Right", vk::right},
                                                             {"Down", vk::down},
                                                             {"Shift", vk::left_shift},
                                                             {"Ctrl", vk::left_ctrl},
                                                             {"Alt", vk::left_alt},
                                                             {"RAlt", vk::right_alt},
                                                             {"Win", vk::left_win},
                                                             {"Q", 'Q'},
                                                             {"W", 'W'},
                                                             {"A", 'A'},
                                                             {"2", '2'},
                                                             {"Dummy", vk::unassigned},
                                                             {"LButton", 1}};
  return names;
}

inline std::string key_name(std::uint32_t code) {
  for (const auto& [name, value] : key_names()) {
    if (value == code) return name;
  }
  return std::to_string(code);
}

// Signal words as one line, " | " between them.
inline std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& word : words) out += (out.empty() ? "" : " | ") + word;
  return out;
}

struct Windows {
  static constexpr platform::WindowHandle desktop{0x100};   // Explorer's SysListView32
  static constexpr platform::WindowHandle editor{0x200};    // another program's window
  static constexpr platform::WindowHandle overlay{0x300};   // one of our desktop windows
  static constexpr platform::WindowHandle settings{0x400};  // ours, not a desktop window
};

class FakeEnvironment final : public HookEnvironment {
 public:
  static constexpr std::uint32_t own_pid = 77, explorer_pid = 4120, editor_pid = 900;

  std::bitset<256> held;
  std::optional<platform::WindowHandle> focused = Windows::desktop;
  SendResult pie_result = SendResult::sent;
  SendResult switcher_result = SendResult::sent;
  bool injection_works = true;
  bool own_set_busy = false;
  std::vector<std::string> signals;
  std::vector<std::vector<platform::KeyStep>> injected;

  bool key_down(std::uint32_t code) override {
    if (held[code]) return true;
    if (code == vk::shift) return held[vk::left_shift] || held[vk::right_shift];
    if (code == vk::ctrl) return held[vk::left_ctrl] || held[vk::right_ctrl];
    if (code == vk::alt) return held[vk::left_alt] || held[vk::right_alt];
    return false;
  }
  std::function<void()> while_reading_foreground;  // a test's nested call
  std::optional<platform::WindowHandle> foreground() override {
    if (while_reading_foreground) while_reading_foreground();
    return focused;
  }
  std::uint32_t window_process(platform::WindowHandle window) override {
    if (window == Windows::desktop) return explorer_pid;
    if (window == Windows::overlay || window == Windows::settings) return own_pid;
    return editor_pid;
  }
  std::string window_class(platform::WindowHandle window) override {
    return window == Windows::desktop ? "SysListView32" : "Notepad";
  }
  std::uint32_t own_process() override { return own_pid; }
  std::optional<bool> is_own_desktop_window(platform::WindowHandle window) override {
    if (own_set_busy) return std::nullopt;
    return window == Windows::overlay;
  }
  std::uint32_t explorer_process() override { return explorer_pid; }
  SendResult send_pie(const PieSignal& signal) override {
    if (pie_result == SendResult::sent) {
      signals.push_back(std::holds_alternative<PieOpen>(signal)      ? "pie:open"
                        : std::holds_alternative<PieRelease>(signal) ? "pie:release"
                                                                     : "pie:cancel");
    }
    return pie_result;
  }
  SendResult send_switcher(const SwitcherSignal& signal) override {
    if (switcher_result == SendResult::sent) {
      if (const auto* open = std::get_if<SwitcherOpen>(&signal)) {
        signals.push_back(std::string("switcher:open") + (open->reverse ? ",reverse" : "") +
                          (open->sticky ? ",sticky" : ""));
      } else {
        signals.push_back("switcher:" + std::string(std::get<SwitcherKey>(signal).word));
      }
    }
    return switcher_result;
  }
  bool inject(std::span<const platform::KeyStep> steps) override {
    if (!injection_works) return false;
    injected.emplace_back(steps.begin(), steps.end());
    return true;
  }
};

// Runs word sequences through one hook and keeps the key state as the system would.
class HookBench {
 public:
  explicit HookBench(bool with_alt_events = true, bool qa = false) {
    auto [sender, receiver] = core::bounded_channel<AltEvent>(alt_channel_capacity);
    m_alt_receiver.emplace(std::move(receiver));
    hook.emplace(flags, env, clock, with_alt_events ? std::optional(std::move(sender)) : std::nullopt, qa);
  }

  // Types the words; gives the verdicts, "p" or "s" each, joined by blanks. Injected keys are typed back after the
  // event that caused them, like the system does, and their verdicts are not listed.
  std::string type(const std::string& words) {
    std::istringstream in(words);
    std::string word;
    std::string verdicts;
    while (in >> word) {
      if (word[0] == '@') {
        clock.advance(std::chrono::milliseconds(std::stoi(word.substr(1))));
        continue;
      }
      const bool marked = word[0] == '*';
      const std::string name = word.substr(marked ? 1 : 0, word.size() - (marked ? 2 : 1));
      platform::KeyEvent event;
      event.vk = key_names().at(name);
      event.up = word.back() == '-';
      event.extra = marked ? input_marker : 0;
      event.alt_down = env.key_down(vk::alt);
      if (!verdicts.empty()) verdicts += ' ';
      verdicts += press(event) == platform::Verdict::pass ? "p" : "s";
      replay_injected();
    }
    return verdicts;
  }

  platform::Verdict press(const platform::KeyEvent& event) {
    const auto verdict = hook->on_key(event);
    if (verdict == platform::Verdict::pass) env.held[event.vk] = !event.up;
    return verdict;
  }

  void replay_injected() {
    auto batches = std::exchange(env.injected, {});
    for (const auto& batch : batches) {
      std::string text;
      for (const auto& step : batch) text += (text.empty() ? "" : " ") + key_name(step.vk) + (step.up ? "-" : "+");
      env.signals.push_back("inject:" + text);
      for (const auto& step : batch) press({step.vk, step.up, env.key_down(vk::alt), true, input_marker});
    }
  }

  std::vector<AltEvent> alt_events() {
    std::vector<AltEvent> out;
    while (auto event = m_alt_receiver->try_recv()) out.push_back(*event.value);
    return out;
  }
  void close_alt_channel() { m_alt_receiver.reset(); }

  InputFlags flags;
  FakeEnvironment env;
  core::ManualClock clock;
  std::optional<KeyboardHook> hook;

 private:
  std::optional<core::Receiver<AltEvent>> m_alt_receiver;
};

// What the hook must leave behind once the user's fingers are off the keyboard: no modifier still tracked as down
// and no hot key thought held; then, with any sticky switcher cancelled and the pie closed, a plain Tab passes, a
// bare Alt tap on the desktop reaches the dispatcher, and Alt+Tab opens a switcher that Alt's release commits.
// Gives the first thing that went wrong, or an empty text.
inline std::string problem_at_rest(HookBench& bench) {
  if (const unsigned tracked = bench.flags.switcher_modifiers.load(); tracked != 0) {
    return "modifiers still tracked: " + std::to_string(tracked);
  }
  if (bench.hook->alt_held()) return "Alt still held for bare Alt";
  if (bench.flags.pie_hotkey_down.load() || bench.flags.pie_released_early.load()) return "pie hot key still down";
  if (bench.flags.switcher_active.load() && !bench.flags.switcher_sticky.load()) {
    return "switcher left open although Alt went up";
  }

  bench.flags.pie_or_runbar_shown = false;
  if (bench.flags.switcher_active.load()) bench.type("Esc+ Esc-");
  bench.flags.switcher_enabled = true;
  bench.env.focused = Windows::desktop;
  bench.env.injection_works = true;
  bench.env.pie_result = SendResult::sent;
  bench.env.switcher_result = SendResult::sent;
  (void)bench.alt_events();
  const auto follow = [&](const std::string& words, const std::string& verdicts,
                          const std::vector<std::string>& signals) -> std::string {
    const std::size_t before = bench.env.signals.size();
    const std::string got = bench.type(words);
    const std::vector<std::string> sent(bench.env.signals.begin() + static_cast<std::ptrdiff_t>(before),
                                        bench.env.signals.end());
    if (got == verdicts && sent == signals) return "";
    return words + " gave " + got + ", signals: " + joined(sent);
  };
  if (auto problem = follow("Tab+ Tab-", "p p", {}); !problem.empty()) return problem;
  if (auto problem = follow("Alt+ Alt-", "p s", {"inject:Dummy+ Dummy- Alt-"}); !problem.empty()) return problem;
  const auto events = bench.alt_events();
  if (std::none_of(events.begin(), events.end(), [](const AltEvent& event) { return event.trigger; })) {
    return "bare Alt tap not seen";
  }
  return follow("Alt+ Tab+ Tab- Alt-", "p s s p", {"switcher:open", "switcher:commit"});
}

}  // namespace orivane::input::testing
