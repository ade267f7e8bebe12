#pragma once
// The page commands of shell context menus: shell_menu_items, shell_menu_invoke, shell_menu_native and
// shell_menu_seen, over the host client. What they need of the application comes in as lookups, so this
// module stays below it.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "commands/table.hpp"
#include "platform/types.hpp"
#include "shellmenu/client.hpp"
#include "shellmenu/targets.hpp"

namespace orivane::shellmenu {

// The labels of the system entries seen at the top level of listed menus in this run: no duplicates, at
// most 200, in the order first seen.
class SeenMenuLabels {
 public:
  static constexpr std::size_t limit = 200;
  void note(const std::vector<ShellItem>& items);
  std::vector<std::string> copy();

 private:
  std::mutex m_lock;
  std::vector<std::string> m_labels;
};

// The menu each window listed last (its path and the host's token), sent along with an invoke so that the
// host runs an id only in the menu it came from.
class ListedMenus {
 public:
  struct Listed {
    std::string path;
    std::string token;
  };
  void remember(const std::string& window, Listed listed);
  Listed last(const std::string& window);

 private:
  std::mutex m_lock;
  std::map<std::string, Listed, std::less<>> m_by_window;
};

struct ShellMenuContext {
  // The right-click target's path (a pin's shortcut already followed), or the text to show.
  std::function<core::Result<std::string>(const std::optional<std::string>& item_id,
                                          const std::optional<std::string>& pin_id)>
      target_path;
  // A point in a window's page pixels as a physical screen point.
  std::function<platform::Point(const std::string& window, double x, double y)> screen_point;
  std::shared_ptr<ShellMenuClient> client;
  std::shared_ptr<SeenMenuLabels> seen = std::make_shared<SeenMenuLabels>();
  std::shared_ptr<ListedMenus> listed = std::make_shared<ListedMenus>();
};

core::Result<void> register_shell_menu_commands(commands::CommandTable& table, ShellMenuContext context);

}  // namespace orivane::shellmenu
