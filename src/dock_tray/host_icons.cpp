#include "dock_tray/host_icons.hpp"

#include <algorithm>

namespace orivane::dock_tray {

void HostIcons::apply(const NotifyIconMessage& message, const IconCapture& capture) {
  std::lock_guard guard(m_lock);
  const auto found = std::find_if(m_icons.begin(), m_icons.end(), [&](const HostIcon& icon) {
    if (message.guid && icon.guid) return *message.guid == *icon.guid;
    return icon.owner == message.owner && icon.id == message.id;
  });
  const auto kind = static_cast<NotifyIconKind>(message.kind);
  if (kind == NotifyIconKind::remove) {
    if (found != m_icons.end()) m_icons.erase(found);
    return;
  }
  if (kind == NotifyIconKind::set_version) {
    if (found != m_icons.end() && message.version) found->version = *message.version;
    return;
  }
  if (kind != NotifyIconKind::add && kind != NotifyIconKind::modify) return;
  HostIcon* icon = nullptr;
  if (found == m_icons.end()) {
    m_icons.push_back({"h" + std::to_string(message.owner) + ":" + std::to_string(message.id), "", std::nullopt, 0, 0,
                       0, 0, message.guid, false});
    icon = &m_icons.back();
  } else {
    icon = &*found;
    if (kind == NotifyIconKind::add) icon->version = 0;
  }
  icon->owner = message.owner;
  icon->id = message.id;
  if ((message.flags & notify_icon_flag::message) != 0) icon->callback = message.callback;
  if (message.tip) icon->tip = *message.tip;
  if (message.hidden) icon->hidden = *message.hidden;
  if ((message.flags & notify_icon_flag::icon) != 0) {
    icon->icon = message.icon != 0 ? capture(message.icon) : std::nullopt;
  }
}

void HostIcons::prune(const std::function<bool(std::int64_t owner)>& alive) {
  std::lock_guard guard(m_lock);
  drop_dead(alive);
}

void HostIcons::drop_dead(const std::function<bool(std::int64_t owner)>& alive) {
  std::erase_if(m_icons, [&](const HostIcon& icon) { return !alive(icon.owner); });
}

std::vector<HostIcon> HostIcons::icons(const std::function<bool(std::int64_t owner)>& alive,
                                       const std::function<bool(std::int64_t owner)>& shown) {
  std::lock_guard guard(m_lock);
  drop_dead(alive);
  std::vector<HostIcon> out;
  std::copy_if(m_icons.begin(), m_icons.end(), std::back_inserter(out),
               [&](const HostIcon& icon) { return shown(icon.owner); });
  return out;
}

}  // namespace orivane::dock_tray
