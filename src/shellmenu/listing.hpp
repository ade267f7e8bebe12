#pragma once
// Turning a shell menu the handlers filled into the `ShellItem` tree the pages show: cleaned labels and hints,
// canonical verbs, menu pictures as PNG files in the icon folder, submenus at most two levels down.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/context_menus.hpp"
#include "platform/files.hpp"
#include "shellmenu/protocol.hpp"

namespace orivane::shellmenu {

// The icon folder of one host: pictures are written once and never deleted, so a name this host has seen
// there needs no second look.
class IconFolder {
 public:
  IconFolder(platform::Files& files, std::string folder) : m_files(files), m_folder(std::move(folder)) {}
  // The PNG of a menu picture, named by the FNV-1a 64 of its RGBA bytes; none for an unusable picture.
  std::optional<std::string> path_for(const platform::Bitmap& bitmap);

 private:
  platform::Files& m_files;
  std::string m_folder;
  bool m_created = false;
  std::set<std::string, std::less<>> m_present;
};

struct MenuSource {
  platform::ContextMenus& menus;
  platform::ShellMenu& shell_menu;
  IconFolder& icons;
};

std::vector<ShellItem> menu_to_items(const MenuSource& source, platform::MenuHandle menu, int depth);

struct CleanLabel {
  std::string label;
  std::string hint;
  bool operator==(const CleanLabel&) const = default;
};
// "打开(&O)\tCtrl+O" gives {"打开", "Ctrl+O"}: access marks, invisible characters and trailing dots removed.
CleanLabel clean_menu_label(std::string_view text);

// The lower-cased canonical verb of a shell command id; empty when the handler gives none.
std::string menu_item_verb(platform::ShellMenu& shell_menu, std::uint32_t id);

}  // namespace orivane::shellmenu
