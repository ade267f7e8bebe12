/*
 * Carries out the page's requests about spaces. A request that edits reads its arguments, changes
 * the configuration under the main lock, and lets Windows, the desktop items and the pages catch
 * up once that lock is released. An edit that is kept sets the dirty flag. Switches are left to
 * activate_space and its locked form, and since space_switch_lock comes before the main lock, they
 * are called only with the main lock free. The pickers change nothing and just hand a path back to
 * the page.
 */
#include "space_switch/space_commands.hpp"

#include <boost/json.hpp>
#include <mutex>

#include "commands/bodies.hpp"
#include "core/id.hpp"
#include "core/json/json.hpp"
#include "core/text.hpp"
#include "core/winpath.hpp"
#include "space_switch/switching.hpp"
#include "spaces/desktop_access.hpp"
#include "spaces/drive_list.hpp"
#include "spaces/folder_path.hpp"
#include "spaces/space_edits.hpp"
#include "spaces/space_model.hpp"
#include "spaces/spaces.hpp"
#include "state/desktop_refresh.hpp"
#include "webshell/services/dialogs.hpp"

namespace orivane::space_switch {
namespace {

using commands::CommandCall;
using commands::CommandOutcome;

// The answer of a command that worked but has nothing to tell the page, such as a plain switch or
// a cancelled dialog.
const boost::json::value null_value(nullptr);

// Called once the edit is in the configuration and the main lock is released; the flag is set
// before the pages hear of the change.
void commit(const state::Desktop& desktop) {
  desktop.state.dirty = true;
  desktop.broadcast_state();
}

// An error passes through unchanged, and success, which carries no value, becomes JSON null.
CommandOutcome done_or(const core::Result<void>& result) {
  if (!result) return result.error();
  return null_value;
}

// Checked before the folder is made (so a refused request makes none), made outside the lock, and checked
// again with the append, so concurrent adds never pass the limit or take one folder twice.
CommandOutcome add_space(const state::Desktop& desktop, CommandCall& call) {
  const auto& args = call.args;
  const spaces::NewSpace request{args.text("name"), spaces::normalize_folder_path(args.text("path")),
                                 args.text("color"), args.boolean("syncSystem"), args.boolean("ownDock")};
  // The id is empty because this result is looked at only for its error and then dropped; the
  // space that is stored is built again below, under its real id.
  auto checked = desktop.state.main.with(
      [&](const state::MainState& main) { return spaces::make_new_space(main.config, request, std::string()); });
  if (!checked) return checked.error();
  if (auto made = desktop.platform.files.create_folder(request.path); !made) {
    return core::user_error("无法创建文件夹 " + request.path + "：" + spaces::os_error_text(made.error()));
  }
  // One id serves the stored record, the optional switch and the answer to the page.
  const std::string id = core::new_id("space");
  auto added = desktop.state.main.with([&](state::MainState& main) -> core::Result<void> {
    auto space = spaces::make_new_space(main.config, request, id);
    if (!space) return space.error();
    main.config.spaces.push_back(std::move(*space));
    return core::ok();
  });
  if (!added) return added.error();
  commit(desktop);
  // The space is already committed here, so a failed switch answers with an error while the new
  // space stays in the list.
  if (args.boolean("activate")) {
    if (auto switched = activate_space(desktop, id); !switched) return switched.error();
  }
  return boost::json::value(id);
}

// The flag that change_space gives back decides how far the edit reaches: false only tells the
// pages, true makes Windows follow the active space again.
CommandOutcome update_space(const state::Desktop& desktop, CommandCall& call) {
  const auto& args = call.args;
  const spaces::SpaceChange change{args.text("id"),         args.text("name"),
                                   args.text("color"),      args.boolean("syncSystem"),
                                   args.boolean("ownDock"), args.optional_text("wallpaper")};
  auto changed =
      desktop.state.main.with([&](state::MainState& main) { return spaces::change_space(main.config, change); });
  if (!changed) return changed.error();
  desktop.state.dirty = true;
  if (!*changed) {
    desktop.broadcast_state();
    return null_value;
  }
  desktop.platform.com.init_single_threaded();
  auto applied = apply_space(desktop);
  // Sent before the result is looked at, because the edit is stored whether or not Windows could
  // follow, and the pages must show it either way.
  desktop.broadcast_state();
  if (!applied) return applied.error();
  // A note from apply_space goes to the page as text; without one the answer is null.
  return *applied ? boost::json::value(**applied) : null_value;
}

// Held under the switch lock from start to end, so no switch can make the space active again before it goes.
CommandOutcome remove_space(const state::Desktop& desktop, CommandCall& call) {
  const std::string id = call.args.text("id");
  std::lock_guard hold(space_switch_lock());
  const bool active =
      desktop.state.main.with([&](const state::MainState& main) { return main.config.active_space == id; });
  // An active space is left for the system space before its record goes, and if that switch fails
  // nothing is removed. The system space's own id skips this step and goes straight to
  // remove_space_record, whose error would be the answer.
  if (active && id != config::system_space_id) {
    // The locked form is needed: activate_space would lock the same non-recursive mutex a second
    // time on this thread.
    if (auto switched = activate_space_locked(desktop, config::system_space_id); !switched) return switched.error();
  }
  auto removed =
      desktop.state.main.with([&](state::MainState& main) { return spaces::remove_space_record(main.config, id); });
  if (!removed) return removed.error();
  commit(desktop);
  return null_value;
}

// Stores the whole-drive setting of one space and answers with the number of items directly in the
// drive's root, or 0 when the space is not the one shown.
CommandOutcome scan_space_drive(const state::Desktop& desktop, CommandCall& call) {
  const std::string id = call.args.text("id");
  const bool on = call.args.boolean("on");
  auto stored = desktop.state.main.with([&](state::MainState& main) -> core::Result<bool> {
    auto& list = main.config.spaces;
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const config::Space& space) { return space.id == id; });
    if (found == list.end()) return core::user_error(std::string(spaces::removed_space_text));
    if (found->id == config::system_space_id) return core::user_error("系统桌面不扫描整个盘");
    // A drive root such as "D:\" is three characters long and is refused; "D:\Work" has seven and
    // passes.
    if (found->path.size() <= 3) return core::user_error("这个桌面就是盘根目录，已经显示整个盘");
    found->scan_drive = on;
    // Tells the code after the lock whether the desktop on show is affected and has to be read
    // again.
    return main.config.active_space == id;
  });
  if (!stored) return stored.error();
  desktop.state.dirty = true;
  if (!*stored) {
    desktop.broadcast_state();
    return boost::json::value(0);
  }
  desktop.platform.com.init_single_threaded();
  state::refresh_desktop_watcher(desktop);
  state::refresh_desktop(desktop);
  // Counted after the refresh, so the number reflects the new setting; without a drive root to
  // scan it is 0.
  const std::uint64_t count = desktop.state.main.with([](const state::MainState& main) -> std::uint64_t {
    const auto root = spaces::space_drive_root(spaces::active_folders(main.config));
    return root ? count_root_items(main.items, *root) : 0;
  });
  return boost::json::value(count);
}

// The spaces are copied under the main lock; the drives, which may be slow, are asked without it.
CommandOutcome list_drives(const state::Desktop& desktop) {
  const auto spaces_now = desktop.state.main.with([](const state::MainState& main) { return main.config.spaces; });
  return core::json::write_value(spaces::list_drives(desktop.platform.drives, spaces_now));
}

// The dialog belongs to the calling page's window.
CommandOutcome chosen_path(CommandCall& call, webshell::DialogRequest request) {
  request.owner_label = call.window_label;
  const auto chosen = call.app.dialogs().choose_path(std::move(request));
  if (!chosen) return chosen.error();
  // Closing the dialog without a choice is not an error; the page gets null and can leave its
  // field alone.
  if (!*chosen) return null_value;
  return boost::json::value(core::sanitize_utf8(**chosen));
}

CommandOutcome pick_space_folder(const state::Desktop& desktop, CommandCall& call) {
  webshell::DialogRequest request{.kind = webshell::DialogKind::pick_folder, .title = "选择当作桌面的文件夹"};
  // When no usable folder is found the request keeps its default start folder, so a bad "start"
  // never stops the dialog from opening.
  if (auto start = picker_start_folder(desktop.platform.files, call.args.optional_text("start"))) {
    request.start_folder = *start;
  }
  return chosen_path(call, std::move(request));
}

CommandOutcome pick_space_wallpaper(CommandCall& call) {
  return chosen_path(call, {.kind = webshell::DialogKind::open_file,
                            .title = "选择这个桌面的壁纸",
                            .filters = {{"图片", {"jpg", "jpeg", "png", "bmp"}}}});
}

}  // namespace

// Walks upwards until a folder exists. For "D:\Work\Old\New" with only "D:\Work" present, it tests
// the full path, then "D:\Work\Old", then answers "D:\Work".
std::optional<std::string> picker_start_folder(platform::Files& files, const std::optional<std::string>& start) {
  if (!start || start->empty()) return std::nullopt;
  std::string folder = spaces::normalize_folder_path(*start);
  if (!spaces::is_drive_folder(folder)) return std::nullopt;
  while (!folder.empty()) {
    if (const auto info = files.info(folder); info && info->is_directory()) return folder;
    std::string up = core::winpath::parent(folder);
    // Ends the walk when a path is its own parent, which would otherwise repeat for ever on a
    // drive that is not there.
    if (up == folder) break;
    folder = std::move(up);
  }
  return std::nullopt;
}

// The root must end in a backslash. With "D:\" the prefix is "d:\": "d:\a.txt" counts,
// "d:\work\b.txt" does not because another backslash follows the prefix, and "d:\" itself is too
// short.
std::uint64_t count_root_items(const scanner::ItemMap& items, std::string_view root) {
  const std::string prefix = core::to_lower(root);
  std::uint64_t count = 0;
  for (const auto& [id, item] : items) {
    if (id.size() > prefix.size() && id.starts_with(prefix) && id.find('\\', prefix.size()) == std::string::npos) {
      ++count;
    }
  }
  return count;
}

// The bodies that need the Desktop capture it by value, so they do not depend on the caller's
// reference after registration.
core::Result<void> register_space_commands(commands::CommandTable& table, const state::Desktop& desktop) {
  return commands::add_bodies(
      table, {{"switch_space",
               [desktop](CommandCall& call) { return done_or(activate_space(desktop, call.args.text("id"))); }},
              {"cycle_space",
               [desktop](CommandCall& call) { return done_or(cycle_space(desktop, call.args.integer("step"))); }},
              {"add_space", [desktop](CommandCall& call) { return add_space(desktop, call); }},
              {"update_space", [desktop](CommandCall& call) { return update_space(desktop, call); }},
              {"remove_space", [desktop](CommandCall& call) { return remove_space(desktop, call); }},
              {"scan_space_drive", [desktop](CommandCall& call) { return scan_space_drive(desktop, call); }},
              {"list_drives", [desktop](CommandCall&) { return list_drives(desktop); }},
              {"pick_space_folder", [desktop](CommandCall& call) { return pick_space_folder(desktop, call); }},
              {"pick_space_wallpaper", [](CommandCall& call) { return pick_space_wallpaper(call); }}});
}

}  // namespace orivane::space_switch
