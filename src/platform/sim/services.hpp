#pragma once
// The simulated world's services that keep their state in the world file alone.

#include <memory>

#include "platform/com.hpp"
#include "platform/context_menus.hpp"
#include "platform/file_dialogs.hpp"
#include "platform/known_folders.hpp"
#include "platform/lock_files.hpp"
#include "platform/message_boxes.hpp"
#include "platform/monitors.hpp"
#include "platform/notify_area.hpp"
#include "platform/notify_icon.hpp"
#include "platform/registry.hpp"
#include "platform/screen.hpp"
#include "platform/sim/sim_files.hpp"
#include "platform/sim/world.hpp"
#include "platform/wallpaper.hpp"
#include "platform/watch.hpp"
#include "platform/windows.hpp"

namespace orivane::platform::sim {

std::unique_ptr<Registry> make_sim_registry(std::shared_ptr<World> world);
std::unique_ptr<KnownFolders> make_sim_known_folders(std::shared_ptr<World> world, SimFiles& files);
std::unique_ptr<Wallpaper> make_sim_wallpaper(std::shared_ptr<World> world, Registry& registry);
std::unique_ptr<Monitors> make_sim_monitors(std::shared_ptr<World> world);
std::unique_ptr<Windows> make_sim_windows(std::shared_ptr<World> world);
std::unique_ptr<Screen> make_sim_screen(std::shared_ptr<World> world);
std::unique_ptr<NotifyArea> make_sim_notify_area(std::shared_ptr<World> world, Windows& windows);
std::unique_ptr<Watch> make_sim_watch(SimFiles& files);
std::unique_ptr<Com> make_sim_com();
std::unique_ptr<ContextMenus> make_sim_context_menus(std::shared_ptr<World> world, SimFiles& files, Windows& windows);
std::unique_ptr<NotifyIcons> make_sim_notify_icons(std::shared_ptr<World> world, Windows& windows, ContextMenus& menus);
std::unique_ptr<FileDialogs> make_sim_file_dialogs(std::shared_ptr<World> world, Files& files);
std::unique_ptr<LockFiles> make_sim_lock_files(SimFiles& files);
std::unique_ptr<MessageBoxes> make_sim_message_boxes(std::shared_ptr<World> world);

}  // namespace orivane::platform::sim
