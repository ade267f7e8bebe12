#include "space_switch/journal_lease.hpp"

#include <chrono>
#include <thread>

#include "core/log.hpp"
#include "space_switch/desktop_guard_start.hpp"
#include "spaces/desktop_access.hpp"
#include "spaces/journal.hpp"

namespace orivane::space_switch {
namespace {

// A guard holds the lease only while it puts back two settings; this is far beyond that on a crawling machine.
constexpr std::chrono::seconds lease_deadline{20};
constexpr std::chrono::milliseconds lease_retry{10};

std::unique_ptr<platform::NamedMutex> take_lease(platform::Processes& processes) {
  const auto deadline = std::chrono::steady_clock::now() + lease_deadline;
  for (;;) {
    auto taken = processes.try_lock_named_mutex(spaces::journal_lease_name);
    if (taken) return std::move(*taken);
    if (taken.error().code != platform::error_code::already_exists || std::chrono::steady_clock::now() > deadline) {
      core::write_log("spaces: 无法独占恢复记录 " + spaces::os_error_text(taken.error()));
      return nullptr;
    }
    std::this_thread::sleep_for(lease_retry);
  }
}

// What Windows refused to take back stays the journal of this run, so that every later write of the journal
// keeps it until a restore succeeds; a guard watches over it as over any recorded change.
void restore_left_over_journal(const state::Desktop& desktop) {
  const auto journal = spaces::read_recovery_journal(desktop.platform.files, desktop.state.data_dir);
  if (!journal) return;
  core::write_log("spaces: 上次没有正常还原，先按日记还原");
  const spaces::Journal left = spaces::apply_recovery_journal(desktop.platform, *journal);
  spaces::settle_journal_file(desktop.platform.files, desktop.state.data_dir, left);
  if (left.empty()) return;
  desktop.state.space_recovery.with([&](spaces::Journal& held) { held = left; });
  start_desktop_guard(desktop);
}

}  // namespace

void take_over_journal(const state::Desktop& desktop) {
  desktop.state.journal_lease.with([&](std::optional<std::unique_ptr<platform::NamedMutex>>& lease) {
    if (lease) return;
    lease = take_lease(desktop.platform.processes);
    restore_left_over_journal(desktop);
  });
}

}  // namespace orivane::space_switch
