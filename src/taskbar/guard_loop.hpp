#pragma once
// The guard's work while it holds the taskbars: each pass takes the commands that arrived, sets the app-bar
// state, and brings every taskbar window to what the dock and reveal wishes ask, touching only what differs,
// so a steady state changes nothing.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.hpp"
#include "core/result.hpp"
#include "platform/platform.hpp"
#include "taskbar/guard_input.hpp"
#include "taskbar/recovery_record.hpp"

namespace orivane::taskbar {

// A press within this time after a reveal started belongs to the click that asked for it.
inline constexpr std::chrono::milliseconds reveal_grace{250};
inline constexpr std::chrono::milliseconds guard_poll{120};
inline constexpr std::chrono::milliseconds guard_poll_revealing{30};

class GuardLoop {
 public:
  // `record` is the saved state, already on disk at `path`; `saved_appbar_state` the state before the guard.
  GuardLoop(const platform::Platform& platform, const core::Clock& clock, std::string path, Recovery record);

  enum class Next { go_on, stop };
  // One pass with the commands drained since the last one, in arrival order. A stop among them ends the run
  // without a pass. A failed rewrite of the record (after a new taskbar appeared) is the error.
  core::Result<Next> pass(const std::vector<GuardCommand>& commands);

  bool revealing() const { return m_reveal_start.has_value(); }
  std::chrono::milliseconds poll_period() const { return revealing() ? guard_poll_revealing : guard_poll; }
  const Recovery& record() const { return m_record; }

 private:
  void start_reveal();
  void update_appbar_state();
  void check_reveal_end(const std::vector<SavedWindow>& current);
  core::Result<void> note_new_window(const SavedWindow& window);
  void bring_window(const SavedWindow& window, bool revealing, const std::vector<platform::MonitorDesc>& monitors);
  void show_revealed(const SavedWindow& window, const SavedWindow& saved,
                     const std::vector<platform::MonitorDesc>& monitors);
  void set_region_or_saved(const SavedWindow& window, const SavedWindow& saved, platform::Rect rect);
  const SavedWindow& saved_entry(const SavedWindow& window) const;
  bool any_button_down();

  const platform::Platform& m_platform;
  const core::Clock& m_clock;
  std::string m_path;
  Recovery m_record;
  std::uint32_t m_saved_appbar_state;
  std::uint32_t m_applied_appbar_state;
  bool m_dock = false;
  std::optional<core::SteadyTime> m_reveal_start;
  bool m_button_was_down = false;
};

}  // namespace orivane::taskbar
