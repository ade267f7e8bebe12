#include "platform/sim/sim_platform.hpp"

#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "core/env.hpp"
#include "platform/sim/host_error.hpp"
#include "platform/sim/services.hpp"
#include "platform/sim/sim_drives.hpp"
#include "platform/sim/sim_files.hpp"
#include "platform/sim/sim_input.hpp"
#include "platform/sim/sim_processes.hpp"
#include "platform/sim/sim_shell.hpp"
#include "platform/sim/sim_system_load.hpp"

namespace orivane::platform::sim {
namespace {

// The services, built before the Platform that refers to them.
struct SimServices {
  SimServices(std::shared_ptr<World> world_, std::string self_executable, LoadRoots load_roots)
      : world(std::move(world_)),
        files(world),
        drives(world),
        processes(world, std::move(self_executable)),
        shell(world, files, processes),
        registry(make_sim_registry(world)),
        known_folders(make_sim_known_folders(world, files)),
        wallpaper(make_sim_wallpaper(world, *registry)),
        monitors(make_sim_monitors(world)),
        windows(make_sim_windows(world)),
        watch(make_sim_watch(files)),
        com(make_sim_com()),
        context_menus(make_sim_context_menus(world, files, *windows)),
        system_load(make_sim_system_load(world, std::move(load_roots))),
        input(make_sim_input(world)),
        screen(make_sim_screen(world)),
        notify_area(make_sim_notify_area(world, *windows)),
        notify_icons(make_sim_notify_icons(world, *windows, *context_menus)),
        file_dialogs(make_sim_file_dialogs(world, files)),
        lock_files(make_sim_lock_files(files)),
        message_boxes(make_sim_message_boxes(world)) {}

  std::shared_ptr<World> world;
  SimFiles files;
  SimDrives drives;
  SimProcesses processes;
  SimShell shell;
  std::unique_ptr<Registry> registry;
  std::unique_ptr<KnownFolders> known_folders;
  std::unique_ptr<Wallpaper> wallpaper;
  std::unique_ptr<Monitors> monitors;
  std::unique_ptr<Windows> windows;
  std::unique_ptr<Watch> watch;
  std::unique_ptr<Com> com;
  std::unique_ptr<ContextMenus> context_menus;
  std::unique_ptr<SystemLoad> system_load;
  std::unique_ptr<Input> input;
  std::unique_ptr<Screen> screen;
  std::unique_ptr<NotifyArea> notify_area;
  std::unique_ptr<NotifyIcons> notify_icons;
  std::unique_ptr<FileDialogs> file_dialogs;
  std::unique_ptr<LockFiles> lock_files;
  std::unique_ptr<MessageBoxes> message_boxes;
};

class SimPlatform final : private SimServices, public Platform {
 public:
  SimPlatform(std::shared_ptr<World> world_, std::string self_executable, LoadRoots load_roots)
      : SimServices(std::move(world_), std::move(self_executable), std::move(load_roots)),
        Platform(SimServices::files, SimServices::drives, *SimServices::watch, SimServices::processes,
                 *SimServices::registry, *SimServices::known_folders, *SimServices::wallpaper, *SimServices::monitors,
                 *SimServices::windows, SimServices::shell, *SimServices::com, *SimServices::context_menus,
                 *SimServices::system_load, *SimServices::input, *SimServices::screen, *SimServices::notify_area,
                 *SimServices::notify_icons, *SimServices::file_dialogs, *SimServices::lock_files,
                 *SimServices::message_boxes) {}

  std::shared_ptr<World> world_handle() const { return SimServices::world; }
};

std::string default_root() {
  const char* temp = std::getenv("TMPDIR");
  return std::string(temp != nullptr && *temp != '\0' ? temp : "/tmp") + "/orivane-sim-" + std::to_string(::getuid());
}

std::string own_executable() {
  char buffer[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace

core::Result<std::unique_ptr<Platform>> make_sim_platform(const PlatformOptions& options) {
  ::signal(SIGPIPE, SIG_IGN);
  std::string root = options.sim_root.value_or("");
  if (root.empty()) root = core::env_var("SIM_ROOT").value_or("");
  if (root.empty()) root = default_root();
  auto world = World::open(root);
  if (!world) return core::Error{world.error().code, "simulated world " + root + ": " + world.error().message};
  return std::unique_ptr<Platform>(std::make_unique<SimPlatform>(std::move(*world),
                                                                 options.self_executable.value_or(own_executable()),
                                                                 LoadRoots{options.proc_root, options.sys_root}));
}

std::shared_ptr<World> world_of(Platform& platform) {
  auto* sim = dynamic_cast<SimPlatform*>(&platform);
  return sim != nullptr ? sim->world_handle() : nullptr;
}

}  // namespace orivane::platform::sim
