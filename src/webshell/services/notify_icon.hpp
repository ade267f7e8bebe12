#pragma once
// The program's own icon in the notification area (the notify icon) and its menu. The desktop builds the icon once with
// its handlers. Given the platform's notification icons (the desktop application), the icon is shown there and the
// person's clicks and choices arrive from it; a stand-in user (tests, the control page of `scripts/run`) may click the
// icon or choose an item as well. Either way the handlers run on the main loop.

#include <boost/asio/io_context.hpp>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "platform/notify_icon.hpp"

namespace orivane::webshell {

// An item with an empty id is a separator.
struct NotifyIconMenuItem {
  std::string id;
  std::string text;
};

struct NotifyIconContent {
  std::string id;
  std::string tooltip;
  std::vector<NotifyIconMenuItem> menu;
};

enum class PointerButton { left, right, middle };
enum class ButtonState { down, up };

struct NotifyIconEvent {
  PointerButton button = PointerButton::left;
  ButtonState state = ButtonState::up;
};

class NotifyIconService {
 public:
  using MenuHandler = std::function<void(const std::string& item_id)>;
  using IconHandler = std::function<void(const NotifyIconEvent&)>;

  explicit NotifyIconService(boost::asio::io_context& main_loop, platform::NotifyIcons* notify_icons = nullptr);

  // Fails when the icon exists already, or the platform cannot show it.
  core::Result<void> build(NotifyIconContent icon, MenuHandler on_menu, IconHandler on_icon);
  std::optional<NotifyIconContent> icon() const;

  // What a person does in the notification area; ignored until the icon exists.
  void choose_menu_item(std::string item_id);
  void click_icon(NotifyIconEvent event);

  // Takes the icon out of the notification area and ends the platform's work for it; the program does so as it
  // exits, since the process ends without unwinding and nothing of the icon may run past that.
  void remove();

 private:
  boost::asio::io_context& m_main_loop;
  platform::NotifyIcons* m_notify_icons;
  mutable std::mutex m_lock;
  std::optional<NotifyIconContent> m_icon;
  MenuHandler m_on_menu;
  IconHandler m_on_icon;
  std::unique_ptr<platform::NotifyIcon> m_shown;  // last, so it goes (and calls no more) first
};

}  // namespace orivane::webshell
