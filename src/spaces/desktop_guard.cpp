#include "spaces/desktop_guard.hpp"

#include "spaces/journal.hpp"

namespace orivane::spaces {

int run_desktop_guard(platform::Platform& platform, std::uint32_t parent_id, std::string_view data_dir,
                      std::ostream& output) {
  auto parent = platform.processes.open_process(parent_id);
  if (!parent) return 1;
  // A parent that stopped listening is no reason to stop watching it.
  output << desktop_guard_watching << std::endl;
  (*parent)->wait_exit(std::nullopt);
  parent->reset();
  // A guard that started late may outlive its parent into the next run, whose journal is not ours to undo.
  const auto lease = platform.processes.try_lock_named_mutex(journal_lease_name);
  if (!lease && lease.error().code == platform::error_code::already_exists) return 0;
  restore_desktop_from_journal(platform, data_dir);
  return 0;
}

}  // namespace orivane::spaces
