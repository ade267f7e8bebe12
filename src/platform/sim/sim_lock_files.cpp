// Lock files of the simulated world: real files on the drives' host folders, held by flock, so the program's starts
// in separate processes exclude one another as they do on Windows.
#include "platform/lock_files.hpp"
#include "platform/sim/host_error.hpp"
#include "platform/sim/host_file_lock.hpp"
#include "platform/sim/services.hpp"
#include "platform/types.hpp"

namespace orivane::platform::sim {
namespace {

class SimLockFiles final : public LockFiles {
 public:
  explicit SimLockFiles(SimFiles& files) : m_files(files) {}

  core::Result<std::unique_ptr<HeldLock>> try_hold(std::string_view path) override {
    auto resolved = m_files.host_path(path, FollowLinks::final_component, SimFiles::Presence::may_be_missing);
    if (!resolved) return resolved.error();
    return hold_host_file<HeldLock>(resolved->host, in_use_error());
  }

 private:
  SimFiles& m_files;
};

}  // namespace

std::unique_ptr<LockFiles> make_sim_lock_files(SimFiles& files) { return std::make_unique<SimLockFiles>(files); }

}  // namespace orivane::platform::sim
