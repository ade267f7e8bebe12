#include "sysmon/sysmon_loop.hpp"

namespace orivane::sysmon {
namespace {

// Busy (2), a full-screen Direct3D program (3) or presentation mode (4); a failed question does not pause.
bool paused(platform::Shell& shell) {
  const auto state = shell.user_notification_state();
  return state && *state >= 2 && *state <= 4;
}

}  // namespace

void sysmon_loop(const SysmonHost& host, core::StopToken stop) {
  Sampler sampler(host.load);
  while (!stop.stop_requested()) {
    if (!host.card_present.load()) {
      host.wake.park(host.clock, stop, idle_look);
      continue;
    }
    if (paused(host.shell)) {
      host.wake.park(host.clock, stop, paused_look);
      continue;
    }
    const SysmonSettings before = host.read_settings();
    host.emit(sample_payload(sampler.sample(before.tasks, host.clock.steady_now())));
    // The interval is read again after the pass, so a change made meanwhile already counts.
    host.wake.park(host.clock, stop, host.read_settings().interval);
  }
}

core::NamedThread start_sysmon_thread(SysmonHost host) {
  return core::NamedThread("sysmon", [host = std::move(host)](core::StopToken stop) { sysmon_loop(host, stop); });
}

}  // namespace orivane::sysmon
