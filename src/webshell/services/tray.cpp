#include "webshell/services/tray.hpp"

#include <boost/asio/post.hpp>

namespace orivane::webshell {

Tray::Tray(boost::asio::io_context& main_loop) : m_main_loop(main_loop) {}

core::Result<void> Tray::build(TrayIcon icon, MenuHandler on_menu, IconHandler on_icon) {
  std::lock_guard guard(m_lock);
  if (m_icon) return core::user_error("the tray icon exists already");
  m_icon = std::move(icon);
  m_on_menu = std::move(on_menu);
  m_on_icon = std::move(on_icon);
  return core::ok();
}

std::optional<TrayIcon> Tray::icon() const {
  std::lock_guard guard(m_lock);
  return m_icon;
}

void Tray::choose_menu_item(std::string item_id) {
  boost::asio::post(m_main_loop, [this, item_id = std::move(item_id)] {
    MenuHandler handler;
    {
      std::lock_guard guard(m_lock);
      if (!m_icon) return;
      handler = m_on_menu;
    }
    if (handler) handler(item_id);
  });
}

void Tray::click_icon(TrayIconEvent event) {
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

}  // namespace orivane::webshell
