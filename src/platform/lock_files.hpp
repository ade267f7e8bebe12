#pragma once
// One holder at a time for a file that stands for something larger (the program's data folder): the file is opened
// for reading only (made when missing), so that a file restored read-only or made immutable serves as well, and held
// exclusively until the value `hold` gives ends or the process ends, however it ends, so that a kill never leaves it
// held. The file itself stays; only its holding matters. Children do not inherit it. On Linux an flock on the open
// file; on Windows a handle opened without sharing, which refuses every other open of the file while it lasts, and
// which another program's open (a scanner, a backup or sync agent, for a moment) refuses in turn.

#include <chrono>
#include <memory>
#include <string_view>

#include "core/clock.hpp"
#include "core/result.hpp"

namespace orivane::platform {

// Held while the object lives.
class HeldLock {
 public:
  virtual ~HeldLock() = default;
};

// How long `hold` tries again while another holder has the file: a program that opens it for a moment (a scanner, a
// backup or sync agent) lets go well within it.
inline constexpr std::chrono::milliseconds brief_holder_patience{2000};

class LockFiles {
 public:
  virtual ~LockFiles() = default;
  // One try. Fails with error_code::sharing_violation while another holder has the file (an earlier hold of this
  // process too; on Windows any other program that has it open), and with the system's error when it cannot be made
  // or opened (its folder missing, or not writable while the file is missing).
  virtual core::Result<std::unique_ptr<HeldLock>> try_hold(std::string_view path) = 0;
  // Tries again every 100 ms on `clock` while another holder has the file, for up to `patience`; then gives the last
  // refusal. Any other failure is given at once.
  core::Result<std::unique_ptr<HeldLock>> hold(std::string_view path, const core::Clock& clock,
                                               std::chrono::milliseconds patience = brief_holder_patience);
};

}  // namespace orivane::platform
