#pragma once
// Processes on Linux: real children with close-on-exec pipes, process descriptors (pidfd) to await an end,
// and named mutexes as locked files in the world's "mutexes" folder.

#include <memory>
#include <string>

#include "platform/processes.hpp"
#include "platform/sim/reaper.hpp"
#include "platform/sim/world.hpp"

namespace orivane::platform::sim {

class SimProcesses final : public Processes {
 public:
  // `self_executable` is the host path spawn_self() starts.
  SimProcesses(std::shared_ptr<World> world, std::string self_executable);

  std::string own_executable_path() override;
  std::uint32_t own_process_id() override;
  core::Result<std::unique_ptr<ChildProcess>> spawn_self(const std::vector<std::string>& args) override;
  core::Result<std::unique_ptr<DetachedProcess>> start_detached_self(const std::vector<std::string>& args) override;
  core::Result<std::unique_ptr<ProcessWatch>> open_process(std::uint32_t id) override;
  core::Result<std::unique_ptr<NamedMutex>> try_lock_named_mutex(std::string_view name) override;
  std::optional<std::string> process_image_path(std::uint32_t id) override;
  core::Result<std::unique_ptr<EndRequestWatch>> watch_end_request(std::function<void()> on_end) override;

  // Starts a host program without a shell, detached: its end is reaped in the background.
  core::Result<void> spawn_detached(const std::string& program, const std::vector<std::string>& args,
                                    const std::string& working_folder);

 private:
  std::shared_ptr<World> m_world;
  std::string m_self_executable;
  std::shared_ptr<Reaper> m_reaper = std::make_shared<Reaper>();
};

}  // namespace orivane::platform::sim
