#include "taskbar/guard_process.hpp"

#include <memory>
#include <string>
#include <vector>

#include "core/channel.hpp"
#include "core/thread.hpp"
#include "taskbar/guard_loop.hpp"
#include "taskbar/restore.hpp"

namespace orivane::taskbar {
namespace {

using Commands = core::Sender<GuardCommand>;

// Lines become commands until one of them (or the end of input) says stop.
void read_guard_commands(std::istream& input, Commands commands) {
  for (;;) {
    std::string line;
    const bool got = static_cast<bool>(std::getline(input, line));
    if (got && !line.empty() && line.back() == '\r') line.pop_back();
    const GuardCommand command = parse_guard_line(got ? std::optional<std::string_view>(line) : std::nullopt);
    if (!commands.send(command) || command.kind == GuardCommand::Kind::stop) return;
  }
}

std::vector<GuardCommand> drain(core::Receiver<GuardCommand>& commands) {
  std::vector<GuardCommand> drained;
  while (auto received = commands.try_recv()) drained.push_back(std::move(*received.value));
  return drained;
}

// A record a guard left when it died: applied before anything is saved afresh. A damaged one is moved
// aside (kept for a person to read) so that it stops only this start, not every later one.
core::Result<bool> apply_left_over_record(const platform::Platform& platform, const core::Clock& clock,
                                          std::string_view path) {
  const auto bytes = platform.files.read_file(path);
  if (!bytes) return false;
  const auto left_over = read_recovery(*bytes);
  if (!left_over) {
    (void)platform.files.rename(path, std::string(path) + ".damaged", platform::ExistingTarget::replace);
    return core::user_error("invalid recovery record: " + left_over.error().message);
  }
  restore_saved_windows(platform, left_over->windows);
  if (left_over->appbar_state) (void)platform.windows.set_appbar_state(*left_over->appbar_state);
  // Explorer is given a moment to lay the restored taskbars out before the save pass reads them.
  (void)core::wait_unless_stopped(clock, {}, std::chrono::milliseconds(100));
  return true;
}

}  // namespace

core::Result<void> run_taskbar_guard(const platform::Platform& platform, const core::Clock& clock,
                                     std::uint32_t parent_id, std::string_view record_path, std::istream& input,
                                     std::ostream& ready) {
  auto parent = platform.processes.open_process(parent_id);
  if (!parent) return core::user_error(parent.error().message);
  auto lease = platform.processes.try_lock_named_mutex(taskbar_lease_name);
  if (!lease) {
    if (lease.error().code == platform::error_code::already_exists) {
      return core::user_error("taskbar already managed by another Orivane");
    }
    return core::user_error(lease.error().message);
  }
  const auto left_over = apply_left_over_record(platform, clock, record_path);
  if (!left_over) return left_over.error();

  // Save pass: nothing on screen has changed yet (but the left-over restore).
  const std::uint32_t saved_state = platform.windows.appbar_state();
  Recovery record{enumerate_taskbars(platform.windows), saved_state};
  if (record.windows.empty()) {
    // A left-over record stays, so that the next start tries it again.
    (void)platform.windows.set_appbar_state(saved_state);
    return core::user_error("Explorer taskbar is unavailable");
  }
  if (auto written = write_taskbar_recovery(platform.files, record_path, record); !written) {
    (void)platform.windows.set_appbar_state(saved_state);
    // The file is the left-over record when there was one (the rename is the write's last step): keep it.
    if (!*left_over) (void)platform.files.remove_file(record_path);
    return core::user_error("cannot write taskbar recovery record: " + written.error().message);
  }

  auto [sender, receiver] = core::unbounded_channel<GuardCommand>();
  // Detached: the process may end while it still waits for a line.
  core::start_detached_reader("guard-commands", [&input, sender = std::move(sender)]() mutable {
    read_guard_commands(input, std::move(sender));
  });

  GuardLoop loop(platform, clock, std::string(record_path), std::move(record));
  bool announced = false;
  while (!(*parent)->wait_exit(std::chrono::milliseconds(0))) {
    const auto next = loop.pass(drain(receiver));
    if (!next) {
      restore_taskbar_from_recovery(platform, loop.record(), record_path);
      return core::user_error(next.error().message);
    }
    if (*next == GuardLoop::Next::stop) break;
    if (!announced) {
      ready << "READY\n" << std::flush;
      announced = true;
    }
    if ((*parent)->wait_exit(loop.poll_period())) break;
  }
  restore_taskbar_from_recovery(platform, loop.record(), record_path);
  return core::ok();
}

}  // namespace orivane::taskbar
