/*
 * Answers shell-menu requests one line at a time on the thread that also pumps window messages. A
 * listing request builds a menu, describes it and keeps it under a fresh token; an invoke request
 * runs an id from that kept menu only if path and token both match. A native request drops the
 * kept menu, shows a menu with the program's own entries merged in, and reports or runs the
 * choice. Own entries are told from shell commands by their id range, and their ids index the list
 * of keys.
 */
#include "shellmenu/host.hpp"

#include <limits>
#include <ostream>

namespace orivane::shellmenu {
namespace {

// The ids a menu can return stop at 0xFFFF; own entries beyond that many are left out.
constexpr std::size_t most_extra_leaves = 0xFFFF - first_extra_command;

Response failure(std::string text) {
  Response reply;
  reply.error = std::move(text);
  return reply;
}

Response success() {
  Response reply;
  reply.ok = true;
  return reply;
}

// Own labels are plain text: an "&" must not become an access mark.
std::string menu_text(std::string_view label) {
  // Each "&" is doubled, so "Cut & Paste" becomes "Cut && Paste" and is drawn with a single one.
  std::string out;
  for (const char c : label) {
    out.push_back(c);
    if (c == '&') out.push_back('&');
  }
  return out;
}

int properties_position(platform::ContextMenus& menus, platform::ShellMenu& shell_menu, platform::MenuHandle menu) {
  const int count = menus.count(menu);
  for (int position = 0; position < count; ++position) {
    const auto entry = menus.entry(menu, position);
    // Entries that cannot be read, separators and submenus are passed over, as only a plain
    // command can be the one sought.
    if (!entry || entry->separator || entry->submenu) continue;
    if (menu_item_verb(shell_menu, entry->id) == "properties") return position;
  }
  // Without a match the position is one past the last entry, where an insert appends. A negative
  // count is raised to 0 so that it stays a valid position.
  return std::max(count, 0);
}

}  // namespace

ShellMenuHost::ShellMenuHost(platform::ContextMenus& menus, platform::Files& files, std::string icon_folder,
                             std::string token_prefix)
    : m_menus(menus), m_icons(files, std::move(icon_folder)), m_token_prefix(std::move(token_prefix)) {}

ShellMenuHost::~ShellMenuHost() = default;

std::string ShellMenuHost::serve(std::string_view line) {
  const auto request = parse_shell_request(line);
  // A line that cannot be parsed still gets a reply, which keeps replies and requests one to one.
  if (!request) return write_response(failure(request.error().message));
  const Response reply = std::visit(
      [this](const auto& r) -> Response {
        using R = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<R, ItemsRequest>) {
          return items(r);
        } else if constexpr (std::is_same_v<R, InvokeRequest>) {
          return invoke(r);
        } else {
          return native(r);
        }
      },
      *request);
  return write_response(reply);
}

void ShellMenuHost::run(core::Receiver<std::string>& lines, std::ostream& out, platform::ProcessWatch* parent,
                        const core::Clock& clock) {
  auto last_request = clock.steady_now();
  for (;;) {
    // Messages are pumped before every wait, also between requests that follow each other closely,
    // because `continue` returns here.
    m_menus.pump_messages();
    auto received = lines.recv_for(host_loop_wait);
    if (received.status == core::RecvStatus::received) {
      // Idle time counts from the arrival of a request, not from its reply, so the time spent
      // serving it is included.
      last_request = clock.steady_now();
      // One write per reply, so the main process never waits on half a line.
      std::string reply = serve(*received.value);
      reply.push_back('\n');
      out.write(reply.data(), static_cast<std::streamsize>(reply.size()));
      out.flush();
      continue;
    }
    if (received.status == core::RecvStatus::closed) break;
    // A zero wait only polls, so the loop goes on at once while the parent lives.
    if (parent != nullptr && parent->wait_exit(std::chrono::milliseconds(0))) break;
    // A dialog an invoked command opened in this process keeps it alive past the idle limit.
    if (clock.steady_now() - last_request > host_idle_limit && !m_menus.own_window_visible()) break;
  }
  m_kept.reset();
  m_menus.flush_clipboard();
}

std::variant<std::unique_ptr<platform::ShellMenu>, Response> ShellMenuHost::build(std::string_view path,
                                                                                  bool extended) {
  auto built = m_menus.build(path, extended);
  switch (built.failure) {
    case platform::ShellMenuBuild::Failure::none:
      return std::move(built.menu);
    case platform::ShellMenuBuild::Failure::path:
      return failure("找不到 " + std::string(path) + "（" + built.error.message + "）");
    case platform::ShellMenuBuild::Failure::menu:
      break;
  }
  return failure("读取系统右键菜单失败：" + built.error.message);
}

Response ShellMenuHost::items(const ItemsRequest& request) {
  // The old menu goes before the new one is built. If the build fails, nothing is kept and earlier
  // tokens are refused.
  m_kept.reset();
  auto built = build(request.path, request.extended);
  if (auto* reply = std::get_if<Response>(&built)) return std::move(*reply);
  auto menu = std::move(std::get<0>(built));
  Response reply = success();
  reply.items = menu_to_items(MenuSource{m_menus, *menu, m_icons}, menu->menu(), 0);
  // The counter rises with each listing, so two listings of the same path get different tokens,
  // such as "p-1" and "p-2" for the prefix "p".
  reply.token = m_token_prefix + "-" + std::to_string(++m_tokens);
  m_kept = KeptMenu{std::move(menu), request.path, reply.token};
  return reply;
}

Response ShellMenuHost::invoke(const InvokeRequest& request) {
  // Ids mean something only in the menu they were listed from: one meant for another item or an earlier
  // listing is refused rather than run on whatever menu is kept now.
  if (!m_kept || request.path != m_kept->path || request.token != m_kept->token) {
    return failure(std::string(stale_menu_text));
  }
  return run_command(*m_kept->menu, request.id, {request.x, request.y});
}

Response ShellMenuHost::run_command(platform::ShellMenu& menu, std::uint32_t id, platform::Point at) {
  Response reply = success();
  // The verb is checked before anything runs: for a rename the reply only names it, and the menu's
  // own command is not invoked.
  if (menu_item_verb(menu, id) == "rename") {
    reply.verb = "rename";
    return reply;
  }
  if (auto ran = menu.invoke(id, at, m_menus.shift_down()); !ran) return failure("执行失败：" + ran.error().message);
  return reply;
}

Response ShellMenuHost::native(const NativeRequest& request) {
  // A native menu also ends the validity of an earlier listing, even when building it fails.
  m_kept.reset();
  auto built = build(request.path, request.extended);
  if (auto* reply = std::get_if<Response>(&built)) return std::move(*reply);
  auto menu = std::move(std::get<0>(built));
  const auto keys = merge_extra_items(m_menus, *menu, request.extra);

  // The foreground window must be noted before the owner window takes its place, or there would be
  // nothing to give back.
  const auto remembered = m_menus.foreground();
  m_menus.set_foreground(m_menus.owner_window());
  const std::uint32_t chosen = menu->track({request.x, request.y});
  const auto give_back = [&] {
    if (remembered) m_menus.set_foreground(*remembered);
  };

  Response reply = success();
  if (chosen == 0) {
    give_back();
  } else if (chosen <= platform::last_shell_command) {
    // After a shell command has run, the foreground is left alone, so a window it opened can keep
    // it. A rename is the exception, since the page carries on with it.
    reply = run_command(*menu, chosen, {request.x, request.y});
    if (reply.verb) give_back();
  } else if (chosen >= first_extra_command && chosen - first_extra_command < keys.size()) {
    // With first_extra_command at 0x7000, a choice of 0x7002 yields keys[2]. The bound check above
    // keeps an id without a key from reading past the end.
    reply.extra = keys[chosen - first_extra_command];
    give_back();
  }
  return reply;
}

// Recursion fills a submenu before its parent entry is appended, and all levels share `keys`. For
// A, S with children B and C, then D, the keys are A, B, C, D and the ids 0x7000 to 0x7003; S
// takes none.
void append_extra_items(platform::ContextMenus& menus, platform::MenuHandle menu, const std::vector<ExtraItem>& items,
                        std::vector<std::string>& keys) {
  for (const auto& item : items) {
    platform::NewMenuEntry entry{menu_text(item.label), 0, item.disabled, false, {}};
    if (!item.children.empty()) {
      auto submenu = menus.create_popup();
      // Skipping here, before the children are visited, drops the whole branch without using up
      // any ids.
      if (!submenu) continue;
      append_extra_items(menus, *submenu, item.children, keys);
      entry.submenu = *submenu;
    } else {
      if (keys.size() >= most_extra_leaves) continue;
      entry.id = first_extra_command + static_cast<std::uint32_t>(keys.size());
      // The key stays even if the append below fails, because removing it would make later ids
      // disagree with their index.
      keys.push_back(item.key);
    }
    (void)menus.append(menu, entry);
  }
}

std::vector<std::string> merge_extra_items(platform::ContextMenus& menus, platform::ShellMenu& shell_menu,
                                           const std::vector<ExtraItem>& extra) {
  std::vector<std::string> keys;
  const platform::MenuHandle menu = shell_menu.menu();
  // Found before anything is inserted, so `first` refers to the untouched shell menu.
  const int first = properties_position(menus, shell_menu, menu);
  auto popup = menus.create_popup();
  // The shell menu is still usable without the own entries, and with no keys no id can be taken
  // for one of them.
  if (!popup) return keys;
  append_extra_items(menus, *popup, extra, keys);
  const int added = menus.count(*popup);
  int point = first;
  for (int position = 0; position < added; ++position) {
    const auto entry = menus.entry(*popup, position);
    if (!entry) continue;
    const platform::NewMenuEntry copy{entry->text, entry->id, (entry->state & platform::menu_state::disabled) != 0,
                                      entry->separator, entry->submenu};
    // The position moves on only after a successful insert, so entries stay adjacent and in order,
    // and `point - first` is the number really added.
    if (menus.insert(menu, point, copy)) ++point;
  }
  // The closing separator goes in first, as the opening one shifts everything after it. With
  // "properties" at 4 of 5 entries and two own ones, `point` is 6 and the count 7: one separator
  // goes in at 6, then one at 4.
  if (point > first) {
    // Without a "properties" entry the own entries end the menu, which then needs no closing separator.
    if (point < menus.count(menu)) (void)menus.insert(menu, point, {"", 0, false, true, {}});
    if (first > 0) (void)menus.insert(menu, first, {"", 0, false, true, {}});
  }
  // The submenus now belong to the shell menu: take the entries out before the popup goes.
  for (int position = added - 1; position >= 0; --position) (void)menus.remove(*popup, position);
  menus.destroy(*popup);
  return keys;
}

}  // namespace orivane::shellmenu
