/*
 * Shows one notification icon and carries its menu choices and clicks to the handlers given to
 * build(). The platform's callbacks and direct calls share one path: choose_menu_item() and
 * click_icon() post to the main loop, where the handler is looked up and run. Without a platform
 * implementation the content is only stored, and those two methods still drive the handlers.
 */
#include "webshell/services/notify_icon.hpp"

#include <boost/asio/post.hpp>

namespace orivane::webshell {

namespace {

// The platform's menu numbers its commands from 1 in menu order; a separator has none.
platform::NotifyIconSetup notify_icon_setup(const NotifyIconContent& icon) {
  platform::NotifyIconSetup setup{.tooltip = icon.tooltip};
  for (std::size_t i = 0; i < icon.menu.size(); ++i) {
    const auto& item = icon.menu[i];
    // Separators use up a position: ids "open", "", "quit" become commands 1, 0 and 3.
    setup.menu.push_back({item.id.empty() ? 0u : static_cast<std::uint32_t>(i + 1), item.text});
  }
  return setup;
}

NotifyIconEvent icon_event(platform::NotifyIconPointer pointer) {
  using Button = platform::NotifyIconPointer::Button;
  const PointerButton button = pointer.button == Button::left    ? PointerButton::left
                               : pointer.button == Button::right ? PointerButton::right
                                                                 : PointerButton::middle;
  return {button, pointer.down ? ButtonState::down : ButtonState::up};
}

}  // namespace

NotifyIconService::NotifyIconService(boost::asio::io_context& main_loop, platform::NotifyIcons* notify_icons)
    : m_main_loop(main_loop), m_notify_icons(notify_icons) {}

core::Result<void> NotifyIconService::build(NotifyIconContent icon, MenuHandler on_menu, IconHandler on_icon) {
  std::lock_guard guard(m_lock);
  if (m_icon) return core::user_error("the tray icon exists already");
  if (m_notify_icons != nullptr) {
    std::vector<std::string> ids;
    // Empty ids are copied too, so positions match the command numbers: command 3 reads ids[2].
    for (const auto& item : icon.menu) ids.push_back(item.id);
    auto shown = m_notify_icons->show(
        notify_icon_setup(icon),
        {.on_command = [this, ids](std::uint32_t command) { choose_menu_item(ids.at(command - 1)); },
         .on_pointer = [this](platform::NotifyIconPointer pointer) { click_icon(icon_event(pointer)); }});
    // Returns before anything is stored, so build() can be tried again after a failure.
    if (!shown) return shown.error();
    m_shown = std::move(*shown);
  }
  m_icon = std::move(icon);
  m_on_menu = std::move(on_menu);
  m_on_icon = std::move(on_icon);
  return core::ok();
}

std::optional<NotifyIconContent> NotifyIconService::icon() const {
  std::lock_guard guard(m_lock);
  return m_icon;
}

void NotifyIconService::choose_menu_item(std::string item_id) {
  boost::asio::post(m_main_loop, [this, item_id = std::move(item_id)] {
    MenuHandler handler;
    {
      std::lock_guard guard(m_lock);
      // Checked when the handler runs, not when it is posted; a choice made before build() has
      // stored the icon is dropped if it is still missing by then.
      if (!m_icon) return;
      // Copied under the lock and called after it is released, so a handler may itself call icon()
      // or remove() without deadlocking.
      handler = m_on_menu;
    }
    if (handler) handler(item_id);
  });
}

void NotifyIconService::click_icon(NotifyIconEvent event) {
  boost::asio::post(m_main_loop, [this, event] {
    IconHandler handler;
    {
      std::lock_guard guard(m_lock);
      if (!m_icon) return;
      handler = m_on_icon;
    }
    if (handler) handler(event);
  });
}

void NotifyIconService::remove() {
  // Declared outside the locked block so that the platform icon is destroyed after the lock is
  // released. A second call finds nothing left to destroy.
  std::unique_ptr<platform::NotifyIcon> shown;
  {
    const std::lock_guard guard(m_lock);
    shown = std::move(m_shown);
  }
}

}  // namespace orivane::webshell
