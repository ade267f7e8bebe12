// Explorer's context menus in the simulated world, read from the state's "context_menus" key (ContextMenusEntry,
// format in docs/architecture.md): entries per item path and per file type, filled into menus of a table kept in
// this process, with the handler behaviours a test scripts (a delay, a crash of the process, a failure). Runs of a
// command are recorded in "menu_invocations".

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#include "core/json/find_keyed.hpp"
#include "core/json/json.hpp"
#include "core/text.hpp"
#include "core/winpath.hpp"
#include "platform/sim/host_error.hpp"
#include "platform/sim/services.hpp"

namespace orivane::platform::sim {
namespace {

namespace json = boost::json;

struct SimMenu {
  std::vector<MenuEntry> entries;
};

// The menus of this process by handle. Destroying a menu destroys the submenus its entries open, as the
// window system does.
class MenuTable {
 public:
  // The counter is raised before it is used, so the first menu gets 0x1010 and the next 0x1020: no
  // handle is zero, and a destroyed menu's handle is not given out again.
  MenuHandle create() {
    std::lock_guard guard(m_lock);
    const MenuHandle handle{m_next += 0x10};
    m_menus[handle.value] = {};
    return handle;
  }

  // An unknown handle gives -1 where an empty menu gives 0; find_choice loops up to this count, so
  // both simply end its search there.
  int count(MenuHandle menu) {
    std::lock_guard guard(m_lock);
    const auto found = m_menus.find(menu.value);
    return found == m_menus.end() ? -1 : static_cast<int>(found->second.entries.size());
  }

  // The entry is returned as a copy made under the lock. A caller may go on using it while the
  // menu, or a submenu it opens, is being changed.
  core::Result<MenuEntry> entry(MenuHandle menu, int position) {
    std::lock_guard guard(m_lock);
    auto* entries = find(menu);
    if (entries == nullptr || position < 0 || position >= static_cast<int>(entries->size())) {
      return make_error(error_code::invalid_parameter, "no menu entry at that position");
    }
    return (*entries)[static_cast<std::size_t>(position)];
  }

  // The position is clamped into the list instead of refused: with 3 entries, the largest int,
  // which append passes, becomes 3 and adds at the end, and a negative position becomes 0 and adds
  // at the front. Only an unknown menu is an error.
  core::Result<void> insert(MenuHandle menu, int position, MenuEntry entry) {
    std::lock_guard guard(m_lock);
    auto* entries = find(menu);
    if (entries == nullptr) return make_error(error_code::invalid_parameter, "no such menu");
    const auto at = std::clamp<std::ptrdiff_t>(position, 0, static_cast<std::ptrdiff_t>(entries->size()));
    entries->insert(entries->begin() + at, std::move(entry));
    return core::ok();
  }

  // Takes out the entry alone. A submenu it opens stays in the table and is no longer reached when
  // this menu is destroyed, so it then has to be destroyed by its own handle.
  core::Result<void> remove(MenuHandle menu, int position) {
    std::lock_guard guard(m_lock);
    auto* entries = find(menu);
    if (entries == nullptr || position < 0 || position >= static_cast<int>(entries->size())) {
      return make_error(error_code::invalid_parameter, "no menu entry at that position");
    }
    entries->erase(entries->begin() + position);
    return core::ok();
  }

  void destroy(MenuHandle menu) {
    std::lock_guard guard(m_lock);
    destroy_locked(menu);
  }

 private:
  // The caller must hold m_lock, and may use the pointer only as long as it does: it points into
  // the table, and destroying the menu invalidates it.
  std::vector<MenuEntry>* find(MenuHandle menu) {
    const auto found = m_menus.find(menu.value);
    return found == m_menus.end() ? nullptr : &found->second.entries;
  }

  // Recurses with m_lock already held, since the mutex cannot be locked twice by one thread;
  // destroy is the entry point that takes it.
  void destroy_locked(MenuHandle menu) {
    const auto found = m_menus.find(menu.value);
    if (found == m_menus.end()) return;
    // The entries are moved out and the menu erased before the submenus are visited. A menu
    // reached a second time, through a shared or circular submenu, is then no longer found and the
    // recursion ends.
    const auto entries = std::move(found->second.entries);
    m_menus.erase(found);
    for (const auto& entry : entries) {
      if (entry.submenu) destroy_locked(entry.submenu);
    }
  }

  std::mutex m_lock;
  std::map<std::uint64_t, SimMenu> m_menus;
  std::uint64_t m_next = 0x1000;
};

// A plain opaque picture of the entry's colour and size.
std::optional<Bitmap> entry_picture(const std::optional<MenuIcon>& icon) {
  if (!icon) return std::nullopt;
  // An icon given as a bare colour takes the default size of MenuIconEntry; one given in full
  // brings its own.
  const MenuIconEntry sized = std::holds_alternative<MenuIconEntry>(*icon)
                                  ? std::get<MenuIconEntry>(*icon)
                                  : MenuIconEntry{.color = std::get<ColourEntry>(*icon)};
  const auto [width, height] = sized.size;
  const std::uint32_t rgb = sized.color.rgb;
  // Lowest byte first, which is blue in the bitmap's BGRA order: 0x3366CC becomes CC, 66, 33,
  // followed by 255 for full opacity.
  const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(rgb >> 8),
                                 static_cast<std::uint8_t>(rgb >> 16), 255};
  Bitmap picture{width, height, {}};
  picture.bgra.reserve(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    picture.bgra.insert(picture.bgra.end(), pixel, pixel + 4);
  }
  return picture;
}

struct Command {
  std::string verb;
  std::string failure;  // an invocation fails with this text when not empty
};

// Declared ahead because the two classes use each other: the menu keeps a reference to its owner,
// and the owner creates menus. The menu's methods that call the owner are therefore defined after
// both classes.
class SimContextMenus;

// One menu built for one path. It creates its top menu when constructed and destroys it, with the
// submenus still attached, when it goes, so the owner must outlive it. Command ids are given out
// while entries are filled in and mean something only to this object.
class SimShellMenu final : public ShellMenu {
 public:
  SimShellMenu(SimContextMenus& owner, std::string path, bool extended);
  ~SimShellMenu() override;

  MenuHandle menu() override { return m_menu; }
  void fill_submenu(MenuHandle submenu, int position) override;
  core::Result<std::string> verb(std::uint32_t id) override;
  core::Result<void> invoke(std::uint32_t id, Point at, bool shift) override;
  std::uint32_t track(Point at) override;

  // Adds the world's entries to a menu; a lazy submenu keeps its entries until it is filled.
  void fill(MenuHandle menu, const MenuItems& entries);

 private:
  std::uint32_t find_choice(MenuHandle menu, std::string_view choice);

  SimContextMenus& m_owner;
  std::string m_path;
  bool m_extended;
  MenuHandle m_menu;
  std::uint32_t m_next_id = first_shell_command;
  // Filled by fill for entries that are not separators; verb, invoke and find_choice look ids up
  // here.
  std::map<std::uint32_t, Command> m_commands;
  // The waiting entries of lazy submenus by submenu handle; fill_submenu takes them out when the
  // submenu is first opened.
  std::map<std::uint64_t, MenuItems> m_unfilled;
};

class SimContextMenus final : public ContextMenus {
 public:
  SimContextMenus(std::shared_ptr<World> world, SimFiles& files, Windows& windows)
      : m_world(std::move(world)), m_files(files), m_windows(windows) {}

  // A path that cannot be resolved and a handler that fails are reported as different failures.
  // The handler behaviours of all three sources run before any menu is made, and the first failure
  // ends the build without a menu.
  ShellMenuBuild build(std::string_view path, bool extended) override {
    auto resolved = m_files.host_path(path, FollowLinks::final_component, SimFiles::Presence::must_exist);
    if (!resolved) return {nullptr, ShellMenuBuild::Failure::path, resolved.error()};
    std::error_code ec;
    // A failed check leaves the result false, so the item is then treated as a file and not as an
    // error.
    const bool folder = std::filesystem::is_directory(resolved->host, ec);
    const std::string extension = core::winpath::extension(resolved->windows);
    // For C:\Docs\a.txt this is ".txt", so the sources below are the lower-cased path, then
    // ".txt", then "*". A folder uses the word "folder", even if its name contains a dot.
    const std::string type = folder ? "folder" : extension.empty() ? "" : "." + extension;
    const auto entries = m_world->entries();
    const ContextMenusEntry& scripted = entries->context_menus;
    // Handlers of the item itself first, then of its type, then of every item.
    const std::vector<std::pair<const core::json::Keyed<MenuItems>*, std::string>> sources{
        {&scripted.paths, core::to_lower(resolved->windows)}, {&scripted.types, type}, {&scripted.types, "*"}};
    for (const auto& [table, key] : sources) {
      if (auto failed = run_behaviour(scripted, key)) return {nullptr, ShellMenuBuild::Failure::menu, *failed};
    }
    auto menu = std::make_unique<SimShellMenu>(*this, resolved->windows, extended);
    for (const auto& [table, key] : sources) {
      if (const auto* list = core::json::find_keyed(*table, key)) menu->fill(menu->menu(), *list);
    }
    return {std::move(menu), ShellMenuBuild::Failure::none, {}};
  }

  int count(MenuHandle menu) override { return m_table.count(menu); }
  core::Result<MenuEntry> entry(MenuHandle menu, int position) override { return m_table.entry(menu, position); }
  core::Result<MenuHandle> create_popup() override { return m_table.create(); }
  core::Result<void> append(MenuHandle menu, const NewMenuEntry& entry) override {
    return m_table.insert(menu, std::numeric_limits<int>::max(), to_entry(entry));
  }
  core::Result<void> insert(MenuHandle menu, int position, const NewMenuEntry& entry) override {
    return m_table.insert(menu, position, to_entry(entry));
  }
  core::Result<void> remove(MenuHandle menu, int position) override { return m_table.remove(menu, position); }
  void destroy(MenuHandle menu) override { m_table.destroy(menu); }

  // Made on first use and kept. If creation fails, the empty handle is returned and the next call
  // tries again.
  WindowHandle owner_window() override {
    if (!m_owner) {
      NewWindow owner{"OrivaneShellMenuHost", "Orivane", {}, window_style::popup, window_ex_style::tool_window, false};
      if (auto made = m_windows.create_window(owner)) m_owner = *made;
    }
    return m_owner;
  }
  std::optional<WindowHandle> foreground() override { return m_windows.foreground(); }
  void set_foreground(WindowHandle window) override { (void)m_windows.set_foreground(window); }
  void allow_foreground(std::uint32_t) override {}
  bool shift_down() override { return m_world->entries()->context_menus.shift; }
  void flush_clipboard() override {}
  void pump_messages() override {}
  bool own_window_visible() override {
    for (const auto window : m_windows.top_level_windows()) {
      const auto info = m_windows.info(window);
      if (info && info->process_id == static_cast<std::uint32_t>(::getpid()) && info->visible) return true;
    }
    return false;
  }

  MenuTable& table() { return m_table; }

  std::optional<std::string> scripted_choice() { return m_world->entries()->context_menus.choice; }

  core::Result<void> record_invocation(const std::string& path, const std::string& verb, Point at, bool shift) {
    return m_world->update([&](json::object& state) -> core::Result<void> {
      return append_world_record(state, "menu_invocations", MenuInvocationEntry{path, verb, {at.x, at.y}, shift});
    });
  }

 private:
  static MenuEntry to_entry(const NewMenuEntry& entry) {
    return MenuEntry{entry.separator, entry.text,  entry.id, entry.disabled ? menu_state::disabled : 0u,
                     entry.submenu,   std::nullopt};
  }

  // What a handler of the item (keyed by its path or type) does while the menu is built.
  std::optional<core::Error> run_behaviour(const ContextMenusEntry& scripted, const std::string& key) {
    const auto* behaviour = core::json::find_keyed(scripted.behaviour, key);
    if (behaviour == nullptr) return std::nullopt;
    // Forgotten before it takes effect: a crash or exit below ends the process, and a behaviour
    // still in the world would strike the restarted process again.
    if (behaviour->once) (void)forget_behaviour(key);
    if (behaviour->delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(behaviour->delay_ms));
    // _Exit ends the process at once, without destructors or exit handlers, as a crash would; the
    // status is 197. The delay comes first, so one behaviour can both stall and crash, and a crash
    // wins over a scripted exit status.
    if (behaviour->crash) std::_Exit(0xC5);
    if (behaviour->exit) std::_Exit(*behaviour->exit);
    if (!behaviour->fail.empty()) return make_error(0, behaviour->fail);
    return std::nullopt;
  }

  // Takes a behaviour out of the world, putting back only the behaviours so the menus keep their bytes.
  core::Result<void> forget_behaviour(const std::string& key) {
    // The behaviours are read again from the state being updated, not taken from the entries the
    // build started with, so that a change made meanwhile is not written over.
    return m_world->update([&](json::object& state) -> core::Result<void> {
      auto menus = read_world_entry<ContextMenusEntry>(state, "context_menus");
      if (!menus) return menus.error();
      std::erase_if(menus->behaviour, [&](const auto& named) { return named.first == key; });
      json_object_slot(state, "context_menus")["behaviour"] = core::json::write_value(menus->behaviour);
      return core::ok();
    });
  }

  std::shared_ptr<World> m_world;
  SimFiles& m_files;
  Windows& m_windows;
  MenuTable m_table;
  WindowHandle m_owner;
};

SimShellMenu::SimShellMenu(SimContextMenus& owner, std::string path, bool extended)
    : m_owner(owner), m_path(std::move(path)), m_extended(extended), m_menu(owner.table().create()) {}

SimShellMenu::~SimShellMenu() { m_owner.table().destroy(m_menu); }

// Appends, so build can call it once per source and the entries follow in that order. Extended
// items are left out unless the menu was asked for with them, and use up no id.
void SimShellMenu::fill(MenuHandle menu, const MenuItems& entries) {
  for (const auto& item : entries) {
    if (item.extended && !m_extended) continue;
    MenuEntry entry;
    entry.separator = item.separator;
    if (!entry.separator) {
      entry.text = item.text;
      // A submenu's entry takes its id before its children do. Ids follow the order of filling,
      // not of display: the children of a lazy submenu are numbered only when it is opened, after
      // the entries that were filled earlier.
      entry.id = m_next_id++;
      entry.state = (item.disabled ? menu_state::disabled : 0u) | (item.checked ? menu_state::checked : 0u);
      entry.bitmap = entry_picture(item.icon);
      m_commands[entry.id] = Command{item.verb, item.fail};
      if (item.submenu) {
        entry.submenu = m_owner.table().create();
        if (item.lazy) {
          m_unfilled[entry.submenu.value] = *item.submenu;
        } else {
          fill(entry.submenu, *item.submenu);
        }
      }
    }
    (void)m_owner.table().insert(menu, std::numeric_limits<int>::max(), std::move(entry));
  }
}

void SimShellMenu::fill_submenu(MenuHandle submenu, int) {
  const auto found = m_unfilled.find(submenu.value);
  if (found == m_unfilled.end()) return;
  // Taken out of the waiting list before filling, so opening the submenu a second time finds
  // nothing and does not double its entries. Nested lazy submenus are put on the list by fill in
  // their turn.
  const MenuItems entries = std::move(found->second);
  m_unfilled.erase(found);
  fill(submenu, entries);
}

core::Result<std::string> SimShellMenu::verb(std::uint32_t id) {
  const auto found = m_commands.find(id);
  if (found == m_commands.end()) return make_error(error_code::invalid_parameter, "no such command");
  return found->second.verb;
}

// A scripted failure returns before anything is recorded, so "menu_invocations" holds only the
// runs that succeeded.
core::Result<void> SimShellMenu::invoke(std::uint32_t id, Point at, bool shift) {
  const auto found = m_commands.find(id);
  if (found == m_commands.end()) return make_error(error_code::invalid_parameter, "参数错误。");
  if (!found->second.failure.empty()) return make_error(0, found->second.failure);
  return m_owner.record_invocation(m_path, found->second.verb, at, shift);
}

// Searches depth first in display order and returns the id of the first enabled match, or 0 for
// none. An entry that opens a submenu is never itself the choice; only what lies below it can be.
std::uint32_t SimShellMenu::find_choice(MenuHandle menu, std::string_view choice) {
  const int count = m_owner.count(menu);
  for (int position = 0; position < count; ++position) {
    auto entry = m_owner.entry(menu, position);
    if (!entry || entry->separator) continue;
    if (entry->submenu) {
      // A search has to open lazy submenus as a person would, or their entries would not exist
      // yet. They stay filled afterwards.
      fill_submenu(entry->submenu, position);
      if (const auto id = find_choice(entry->submenu, choice)) return id;
      continue;
    }
    std::string plain;
    for (const char c : entry->text) {
      if (c != '&') plain.push_back(c);
    }
    const auto command = m_commands.find(entry->id);
    const bool named = entry->text == choice || plain == choice ||
                       (command != m_commands.end() && !command->second.verb.empty() && command->second.verb == choice);
    // A disabled match does not end the search, so an enabled entry of the same text or verb
    // further on is still found.
    if (named && (entry->state & menu_state::disabled) == 0) return entry->id;
  }
  return 0;
}

// The user's pick is scripted by "choice" (an entry's text, with or without its "&" marks, or its verb); none
// dismisses the menu.
std::uint32_t SimShellMenu::track(Point) {
  const auto choice = m_owner.scripted_choice();
  return choice ? find_choice(m_menu, *choice) : 0;
}

}  // namespace

// Files and windows are kept by reference and must outlive the returned object; the world is
// shared.
std::unique_ptr<ContextMenus> make_sim_context_menus(std::shared_ptr<World> world, SimFiles& files, Windows& windows) {
  return std::make_unique<SimContextMenus>(std::move(world), files, windows);
}

}  // namespace orivane::platform::sim
