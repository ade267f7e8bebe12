#pragma once
// Turning a shell menu the handlers filled into the `ShellItem` tree the pages show: cleaned labels and hints,
// canonical verbs, menu pictures as PNG files in the icon folder, submenus at most two levels down.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/context_menus.hpp"
#include "platform/files.hpp"
#include "shellmenu/protocol.hpp"

namespace orivane::shellmenu {

struct MenuSource {
  platform::ContextMenus& menus;
  platform::ShellMenu& shell_menu;
  platform::Files& files;
  std::string icon_folder;
};

std::vector<ShellItem> menu_to_items(const MenuSource& source, platform::MenuHandle menu, int depth);

struct CleanLabel {
  std::string label;
  std::string hint;
  bool operator==(const CleanLabel&) const = default;
};
// "打开(&O)\tCtrl+O" gives {"打开", "Ctrl+O"}: access marks, invisible characters and trailing dots removed.
CleanLabel clean_menu_label(std::string_view text);

// The PNG of a menu picture in the icon folder, named by the hash of its pixels and written once.
std::optional<std::string> menu_icon_path(platform::Files& files, const platform::Bitmap& bitmap,
                                          std::string_view icon_folder);

// The lower-cased canonical verb of a shell command id; empty when the handler gives none.
std::string menu_item_verb(platform::ShellMenu& shell_menu, std::uint32_t id);

}  // namespace orivane::shellmenu
