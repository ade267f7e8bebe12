#include "space_switch/journal_lease.hpp"

#include <chrono>
#include <thread>

#include "core/log.hpp"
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

}  // namespace

void hold_journal_lease(const app::Desktop& desktop) {
  desktop.state.journal_lease.with([&](std::optional<std::unique_ptr<platform::NamedMutex>>& lease) {
    if (!lease) lease = take_lease(desktop.platform.processes);
  });
}

}  // namespace orivane::space_switch
