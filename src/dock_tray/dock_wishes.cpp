#include "dock_tray/dock_wishes.hpp"

#include <algorithm>

namespace orivane::dock_tray {

bool DockWishes::set(std::string_view label, bool on, const std::function<bool(std::string_view)>& alive) {
  std::lock_guard guard(m_lock);
  m_wishes[std::string(label)] = on;
  std::erase_if(m_wishes, [&](const auto& wish) { return wish.first != label && !alive(wish.first); });
  return std::any_of(m_wishes.begin(), m_wishes.end(), [](const auto& wish) { return wish.second; });
}

}  // namespace orivane::dock_tray
