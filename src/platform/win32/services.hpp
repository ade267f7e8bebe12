#pragma once
// The Windows services, each built by one function from the system and the services it builds on; those with
// windows put them on the one window thread.

#include <memory>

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

namespace orivane::platform::win32 {

class UiThread;

std::unique_ptr<Registry> make_win32_registry();
std::unique_ptr<KnownFolders> make_win32_known_folders();
std::unique_ptr<Wallpaper> make_win32_wallpaper();
std::unique_ptr<Drives> make_win32_drives();
std::unique_ptr<Watch> make_win32_watch();
std::unique_ptr<Com> make_win32_com();
std::unique_ptr<Shell> make_win32_shell();
std::unique_ptr<ContextMenus> make_win32_context_menus(UiThread& ui);
std::unique_ptr<SystemLoad> make_win32_system_load(Registry& registry);
std::unique_ptr<Monitors> make_win32_monitors();
std::unique_ptr<Windows> make_win32_windows(UiThread& ui);
std::unique_ptr<Input> make_win32_input();
std::unique_ptr<Screen> make_win32_screen();
std::unique_ptr<NotifyArea> make_win32_notify_area(UiThread& ui);
std::unique_ptr<NotifyIcons> make_win32_notify_icons(UiThread& ui);
std::unique_ptr<FileDialogs> make_win32_file_dialogs();
std::unique_ptr<LockFiles> make_win32_lock_files();
std::unique_ptr<MessageBoxes> make_win32_message_boxes();
std::unique_ptr<WebViews> make_win32_web_views(UiThread& ui, Files& files, Registry& registry, Processes& processes);

}  // namespace orivane::platform::win32
