// The program's own icon in the simulated world: its hidden window and its menu are the world's, its tooltip is
// that window's title, and the messages posted to the window (as the notification area and the menu would send
// them) reach the handlers on the icon's own thread. No menu opens: the world has nobody to choose from it.
#include <algorithm>
#include <set>

#include "core/thread.hpp"
#include "platform/notify_icon.hpp"
#include "platform/sim/services.hpp"
#include "platform/sim/world_changes.hpp"

namespace orivane::platform::sim {
namespace {

std::size_t posted_to(const WorldEntries& entries, WindowHandle window) {
  return static_cast<std::size_t>(std::count_if(entries.posted_messages.begin(), entries.posted_messages.end(),
                                                [&](const PostedMessageEntry& p) { return p.handle == window.value; }));
}

class SimNotifyIcon final : public NotifyIcon {
 public:
  SimNotifyIcon(std::shared_ptr<World> world, Windows& windows, ContextMenus& menus, WindowHandle window,
                MenuHandle menu, NotifyIconHandlers handlers, std::set<std::uint32_t> commands)
      : m_world(std::move(world)),
        m_windows(windows),
        m_menus(menus),
        m_window(window),
        m_menu(menu),
        m_handlers(std::move(handlers)),
        m_commands(std::move(commands)),
        m_heard(posted_to(*m_world->entries(), window)) {
    m_thread = core::NamedThread("notify-icon", [this](core::StopToken stop) { hear(stop); });
  }
  ~SimNotifyIcon() override {
    m_thread = core::NamedThread();
    (void)m_windows.destroy_window(m_window);
    m_menus.destroy(m_menu);
  }

  core::Result<void> set_tooltip(std::string_view tooltip) override { return m_windows.set_title(m_window, tooltip); }
  MenuHandle menu() const override { return m_menu; }
  WindowHandle window() const override { return m_window; }

 private:
  void hear(const core::StopToken& stop) {
    WorldChanges changes(m_world->root());
    do {
      const auto entries = m_world->entries();
      std::size_t seen = 0;
      for (const auto& posted : entries->posted_messages) {
        if (posted.handle != m_window.value || seen++ < m_heard) continue;
        ++m_heard;
        deliver(posted);
      }
    } while (changes.wait(stop));
  }

  void deliver(const PostedMessageEntry& posted) {
    if (posted.message == notify_icon_callback_message) {
      if (const auto pointer = notify_icon_pointer(posted.lparam); pointer && m_handlers.on_pointer) {
        m_handlers.on_pointer(*pointer);
      }
    } else if (posted.message == menu_command_message && (posted.wparam >> 16) == 0) {
      const auto command = static_cast<std::uint32_t>(posted.wparam & 0xFFFF);
      if (m_commands.contains(command) && m_handlers.on_command) m_handlers.on_command(command);
    }
  }

  std::shared_ptr<World> m_world;
  Windows& m_windows;
  ContextMenus& m_menus;
  WindowHandle m_window;
  MenuHandle m_menu;
  NotifyIconHandlers m_handlers;
  std::set<std::uint32_t> m_commands;
  std::size_t m_heard;  // the messages posted to the window that were handed on
  core::NamedThread m_thread;
};

class SimNotifyIcons final : public NotifyIcons {
 public:
  SimNotifyIcons(std::shared_ptr<World> world, Windows& windows, ContextMenus& menus)
      : m_world(std::move(world)), m_windows(windows), m_menus(menus) {}

  core::Result<std::unique_ptr<NotifyIcon>> show(const NotifyIconSetup& setup, NotifyIconHandlers handlers) override {
    if (auto failure = m_world->injected_failure("notify_icons.show")) return *failure;
    auto menu = make_menu(setup.menu);
    if (!menu) return menu.error();
    auto window = m_windows.create_window(
        {.class_name = "OrivaneNotifyIcon", .title = setup.tooltip, .ex_style = window_ex_style::tool_window});
    if (!window) {
      m_menus.destroy(*menu);
      return window.error();
    }
    std::set<std::uint32_t> commands;
    for (const auto& entry : setup.menu) {
      if (entry.command != 0) commands.insert(entry.command);
    }
    return std::unique_ptr<NotifyIcon>(std::make_unique<SimNotifyIcon>(m_world, m_windows, m_menus, *window, *menu,
                                                                       std::move(handlers), std::move(commands)));
  }

 private:
  core::Result<MenuHandle> make_menu(const std::vector<NotifyIconMenuEntry>& entries) {
    auto menu = m_menus.create_popup();
    if (!menu) return menu.error();
    for (const auto& entry : entries) {
      auto added = m_menus.append(*menu, {.text = entry.text, .id = entry.command, .separator = entry.command == 0});
      if (!added) {
        m_menus.destroy(*menu);
        return added.error();
      }
    }
    return *menu;
  }

  std::shared_ptr<World> m_world;
  Windows& m_windows;
  ContextMenus& m_menus;
};

}  // namespace

std::unique_ptr<NotifyIcons> make_sim_notify_icons(std::shared_ptr<World> world, Windows& windows,
                                                   ContextMenus& menus) {
  return std::make_unique<SimNotifyIcons>(std::move(world), windows, menus);
}

}  // namespace orivane::platform::sim
