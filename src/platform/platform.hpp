#pragma once
// The platform: every operating-system service the program uses, behind one small interface per concern.
// make_platform() is the one place that chooses the implementation; everything above the seam holds a Platform
// and never sees the operating system's types. On Linux the services are those of a simulated Windows world
// (see docs/architecture.md, "Simulated Windows world").

#include <memory>
#include <optional>
#include <string>

#include "core/result.hpp"
#include "platform/com.hpp"
#include "platform/context_menus.hpp"
#include "platform/drives.hpp"
#include "platform/file_dialogs.hpp"
#include "platform/files.hpp"
#include "platform/input.hpp"
#include "platform/known_folders.hpp"
#include "platform/lock_files.hpp"
#include "platform/message_boxes.hpp"
#include "platform/monitors.hpp"
#include "platform/notify_area.hpp"
#include "platform/notify_icon.hpp"
#include "platform/processes.hpp"
#include "platform/registry.hpp"
#include "platform/screen.hpp"
#include "platform/shell.hpp"
#include "platform/system_load.hpp"
#include "platform/wallpaper.hpp"
#include "platform/watch.hpp"
#include "platform/web_views.hpp"
#include "platform/windows.hpp"

namespace orivane::platform {

struct PlatformOptions {
  // The simulated world's folder; by default the environment variable ORIVANE_SIM_ROOT, else a folder per user
  // in the temporary directory. Ignored where the real system serves.
  std::optional<std::string> sim_root;
  // The executable that spawn_self() starts, as a host path; by default this process's own executable.
  std::optional<std::string> self_executable;
  // Where the Linux stand-in reads the machine's live load; ignored where the real system serves.
  std::string proc_root = "/proc";
  std::string sys_root = "/sys";
};

class Platform {
 public:
  Platform(Files& files_, Drives& drives_, Watch& watch_, Processes& processes_, Registry& registry_,
           KnownFolders& known_folders_, Wallpaper& wallpaper_, Monitors& monitors_, Windows& windows_, Shell& shell_,
           Com& com_, ContextMenus& context_menus_, SystemLoad& system_load_, Input& input_, Screen& screen_,
           NotifyArea& notify_area_, NotifyIcons& notify_icons_, FileDialogs& file_dialogs_, LockFiles& lock_files_,
           MessageBoxes& message_boxes_)
      : files(files_),
        drives(drives_),
        watch(watch_),
        processes(processes_),
        registry(registry_),
        known_folders(known_folders_),
        wallpaper(wallpaper_),
        monitors(monitors_),
        windows(windows_),
        shell(shell_),
        com(com_),
        context_menus(context_menus_),
        system_load(system_load_),
        input(input_),
        screen(screen_),
        notify_area(notify_area_),
        notify_icons(notify_icons_),
        file_dialogs(file_dialogs_),
        lock_files(lock_files_),
        message_boxes(message_boxes_) {}
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;
  virtual ~Platform() = default;

  Files& files;
  Drives& drives;
  Watch& watch;
  Processes& processes;
  Registry& registry;
  KnownFolders& known_folders;
  Wallpaper& wallpaper;
  Monitors& monitors;
  Windows& windows;
  Shell& shell;
  Com& com;
  ContextMenus& context_menus;
  SystemLoad& system_load;
  Input& input;
  Screen& screen;
  NotifyArea& notify_area;
  NotifyIcons& notify_icons;
  FileDialogs& file_dialogs;
  LockFiles& lock_files;
  MessageBoxes& message_boxes;
  // The system's web views for the pages; none where the system has none (the simulated world).
  WebViews* web_views = nullptr;
};

// Builds the platform once at start-up (tests build one per test). Also makes a write to a closed pipe an error
// value rather than a signal.
core::Result<std::unique_ptr<Platform>> make_platform(const PlatformOptions& options = {});

}  // namespace orivane::platform
