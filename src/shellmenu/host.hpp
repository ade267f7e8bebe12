#pragma once
// The shell-menu host: a child process of our own executable that loads the shell's context-menu handlers
// for the main process, so that a handler that hangs or crashes costs only this process. It answers each
// request line with one reply line (protocol.hpp) and ends when its input closes, its parent ends, or after
// 30 s without requests while none of its own windows is visible.

#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/channel.hpp"
#include "core/clock.hpp"
#include "platform/context_menus.hpp"
#include "platform/files.hpp"
#include "platform/processes.hpp"
#include "shellmenu/listing.hpp"
#include "shellmenu/protocol.hpp"

namespace orivane::shellmenu {

// Own entries of a native menu get ids from here up, above every id the handlers get.
constexpr std::uint32_t first_extra_command = 0x7000;
constexpr auto host_loop_wait = std::chrono::milliseconds(30);
constexpr auto host_idle_limit = std::chrono::seconds(30);

inline constexpr std::string_view stale_menu_text = "菜单已失效，请再右键一次";

class ShellMenuHost {
 public:
  // `token_prefix` makes the tokens of this host differ from those of hosts before it.
  ShellMenuHost(platform::ContextMenus& menus, platform::Files& files, std::string icon_folder,
                std::string token_prefix);
  ~ShellMenuHost();

  // One request line in, one reply line out (without its line feed).
  std::string serve(std::string_view line);

  // The loop: window messages, then at most 30 ms for a line; returns when it is time to end. The channel
  // closes at the end of input; `parent` (may be null) is the main process.
  void run(core::Receiver<std::string>& lines, std::ostream& out, platform::ProcessWatch* parent,
           const core::Clock& clock);

 private:
  struct KeptMenu {
    std::unique_ptr<platform::ShellMenu> menu;
    std::string path;
    std::string token;
  };

  Response items(const ItemsRequest& request);
  Response invoke(const InvokeRequest& request);
  Response native(const NativeRequest& request);
  // The built menu, or the failure's reply.
  std::variant<std::unique_ptr<platform::ShellMenu>, Response> build(std::string_view path, bool extended);
  // Runs a shell command unless it is the rename command, which the page carries out.
  Response run_command(platform::ShellMenu& menu, std::uint32_t id, platform::Point at);

  platform::ContextMenus& m_menus;
  IconFolder m_icons;
  std::string m_token_prefix;
  std::uint64_t m_tokens = 0;
  std::optional<KeptMenu> m_kept;
};

// Appends the program's entries, a submenu per entry with children; leaf keys go to `keys` in depth-first order,
// the leaf at index k getting the id first_extra_command + k.
void append_extra_items(platform::ContextMenus& menus, platform::MenuHandle menu, const std::vector<ExtraItem>& items,
                        std::vector<std::string>& keys);

// Puts the entries of `extra` into the shell menu before its "properties" entry (at the end without one),
// with a separator before them unless they come first and after them unless they come last. The keys of the
// leaf entries in id order.
std::vector<std::string> merge_extra_items(platform::ContextMenus& menus, platform::ShellMenu& shell_menu,
                                           const std::vector<ExtraItem>& extra);

}  // namespace orivane::shellmenu
