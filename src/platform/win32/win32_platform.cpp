#include "platform/win32/win32_platform.hpp"

#include "platform/win32/services.hpp"
#include "platform/win32/ui_thread.hpp"
#include "platform/win32/win32_files.hpp"
#include "platform/win32/win32_processes.hpp"

namespace orivane::platform::win32 {
namespace {

// The services, built before the Platform that refers to them.
struct Win32Services {
  explicit Win32Services(std::string self_executable) : processes(std::move(self_executable), ui) {}

  // First made and last ended: every service with a window hands its window work to it.
  UiThread ui;
  Win32Files files;
  Win32Processes processes;
  std::unique_ptr<Drives> drives = make_win32_drives();
  std::unique_ptr<Watch> watch = make_win32_watch();
  std::unique_ptr<Registry> registry = make_win32_registry();
  std::unique_ptr<KnownFolders> known_folders = make_win32_known_folders();
  std::unique_ptr<Wallpaper> wallpaper = make_win32_wallpaper();
  std::unique_ptr<Monitors> monitors = make_win32_monitors();
  std::unique_ptr<Windows> windows = make_win32_windows(ui);
  std::unique_ptr<Shell> shell = make_win32_shell();
  std::unique_ptr<Com> com = make_win32_com();
  std::unique_ptr<ContextMenus> context_menus = make_win32_context_menus(ui);
  std::unique_ptr<SystemLoad> system_load = make_win32_system_load(*registry);
  std::unique_ptr<Input> input = make_win32_input();
  std::unique_ptr<Screen> screen = make_win32_screen();
  std::unique_ptr<NotifyArea> notify_area = make_win32_notify_area(ui);
  std::unique_ptr<NotifyIcons> notify_icons = make_win32_notify_icons(ui);
  std::unique_ptr<FileDialogs> file_dialogs = make_win32_file_dialogs();
  std::unique_ptr<LockFiles> lock_files = make_win32_lock_files();
  std::unique_ptr<MessageBoxes> message_boxes = make_win32_message_boxes();
  std::unique_ptr<WebViews> page_views = make_win32_web_views(ui, files, *registry, processes);
};

class Win32Platform final : private Win32Services, public Platform {
 public:
  explicit Win32Platform(std::string self_executable)
      : Win32Services(std::move(self_executable)),
        Platform(Win32Services::files, *Win32Services::drives, *Win32Services::watch, Win32Services::processes,
                 *Win32Services::registry, *Win32Services::known_folders, *Win32Services::wallpaper,
                 *Win32Services::monitors, *Win32Services::windows, *Win32Services::shell, *Win32Services::com,
                 *Win32Services::context_menus, *Win32Services::system_load, *Win32Services::input,
                 *Win32Services::screen, *Win32Services::notify_area, *Win32Services::notify_icons,
                 *Win32Services::file_dialogs, *Win32Services::lock_files, *Win32Services::message_boxes) {
    web_views = Win32Services::page_views.get();
  }
};

}  // namespace

core::Result<std::unique_ptr<Platform>> make_win32_platform(const PlatformOptions& options) {
  // A write to a closed pipe is already an error value on Windows; nothing to set up.
  return std::unique_ptr<Platform>(std::make_unique<Win32Platform>(options.self_executable.value_or("")));
}

}  // namespace orivane::platform::win32
