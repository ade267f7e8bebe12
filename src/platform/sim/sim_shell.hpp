#pragma once
// The shell of the simulated world: launches, reveals and property sheets are recorded in the world (a launch is
// also really started when it names a host program), shortcuts are real ".lnk" files, version texts come from
// the world's table, and icons are deterministic pictures.

#include <memory>

#include "platform/shell.hpp"
#include "platform/sim/sim_files.hpp"
#include "platform/sim/sim_processes.hpp"
#include "platform/sim/world.hpp"

namespace orivane::platform::sim {

class SimShell final : public Shell {
 public:
  SimShell(std::shared_ptr<World> world, SimFiles& files, SimProcesses& processes)
      : m_world(std::move(world)), m_files(files), m_processes(processes) {}

  core::Result<void> open(const ShellOpen& request) override;
  core::Result<void> reveal(std::string_view path) override;
  core::Result<void> show_properties(std::string_view path) override;
  void notify_association_changed() override;
  core::Result<ShortcutLink> read_shortcut(std::string_view path) override;
  core::Result<void> write_shortcut(std::string_view path, const ShortcutLink& link) override;
  core::Result<VersionResource> version_resource(std::string_view path) override;
  core::Result<Bitmap> item_icon(std::string_view path, std::uint32_t size) override;
  AppsFolderListing apps_folder() override;
  std::vector<std::string> search_path() override;
  std::optional<std::string> executable_extensions() override;
  core::Result<std::uint32_t> user_notification_state() override;
  core::Result<std::string> system_folder() override;
  core::Result<void> start_program(std::string_view path) override;
  core::Result<void> start_elevated(std::string_view path) override;

 private:
  // Appends an entry to one of the world's record lists.
  template <typename Entry>
  core::Result<void> record(std::string_view list, Entry entry) {
    return m_world->update([&](boost::json::object& state) -> core::Result<void> {
      return append_world_record(state, list, std::move(entry));
    });
  }
  core::Result<void> start_recorded(std::string_view path, bool elevated);

  std::shared_ptr<World> m_world;
  SimFiles& m_files;
  SimProcesses& m_processes;
};

}  // namespace orivane::platform::sim
