#pragma once
// The "sysmon" thread: samples while the status card is present, pauses while a full-screen program,
// a busy state or a presentation runs, and sends one sample per pass. It never logs. It reaches the
// application only through `SysmonHost`, so it is tested with a fixture tree and a manual clock.

#include <atomic>
#include <chrono>
#include <functional>

#include "core/clock.hpp"
#include "core/parker.hpp"
#include "core/thread.hpp"
#include "platform/shell.hpp"
#include "platform/system_load.hpp"
#include "sysmon/sampler.hpp"

namespace orivane::sysmon {

// The two settings a pass reads, under the application's main lock.
struct SysmonSettings {
  TaskList tasks = TaskList::hidden;         // `showDesktopStatus`
  std::chrono::milliseconds interval{1000};  // already bounded by `sampling_interval`
};

struct SysmonHost {
  const std::atomic<bool>& card_present;  // `status_card_present`
  std::function<SysmonSettings()> read_settings;
  std::function<void(boost::json::value)> emit;  // the "sysmon" event to the overlays
  platform::Shell& shell;                        // the user's notification state
  platform::SystemLoad& load;
  const core::Clock& clock;
  core::Parker& wake;  // unparked by `refresh_status_card_flag`; a stop also ends every wait
};

inline constexpr std::chrono::seconds idle_look{5};
inline constexpr std::chrono::seconds paused_look{3};

// Runs until `stop` is requested.
void sysmon_loop(const SysmonHost& host, core::StopToken stop);

// The thread "sysmon" running `sysmon_loop`; destroying the handle stops and joins it.
core::NamedThread start_sysmon_thread(SysmonHost host);

}  // namespace orivane::sysmon
