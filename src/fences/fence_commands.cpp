/*
 * Carries out the commands that create, change, delete, organise and show fences, manage their
 * background pictures, cut a window's region and keep the ball's position. Handlers that edit the
 * configuration do so inside state.main.with, with the monitors copied out beforehand so that the
 * two guarded states are not nested. After that block has returned come the slower or outward
 * steps: deleting picture files, commit, which marks the state dirty and broadcasts it, and
 * notices to the person. A target that no longer exists is answered with null and not with an
 * error.
 */
#include "fences/fence_commands.hpp"

#include <mutex>

#include "commands/bodies.hpp"
#include "config/json_form.hpp"
#include "core/json/json.hpp"
#include "fences/fence_edits.hpp"
#include "fences/fence_images.hpp"
#include "fences/move_item.hpp"
#include "fences/region.hpp"
#include "scanner/organize.hpp"
#include "scanner/placement.hpp"
#include "state/desktop_refresh.hpp"
#include "state/notices.hpp"
#include "state/status_card.hpp"
#include "webshell/app.hpp"

namespace orivane::fences {
namespace {

using commands::CommandCall;
using commands::CommandOutcome;
using state::Desktop;

const boost::json::value null_value(nullptr);

// Run after the caller's main.with block has returned, so the broadcast does not happen inside it.
void commit(const state::Desktop& desktop) {
  desktop.state.dirty = true;
  desktop.broadcast_state();
}

// The pointer leads into the vector itself, so it is good only inside the main.with block that
// found it and until the vector changes. An unknown id gives null.
config::Fence* find_fence(std::vector<config::Fence>& fences, std::string_view id) {
  const auto found =
      std::find_if(fences.begin(), fences.end(), [&](const config::Fence& fence) { return fence.id == id; });
  return found == fences.end() ? nullptr : &*found;
}

CommandOutcome create_fence(const state::Desktop& desktop, CommandCall& call) {
  const auto origin = call.args.optional_point("origin");
  std::vector<scanner::MonitorInfo> monitors;
  desktop.state.monitors.with([&](const auto& all) { monitors = all; });
  std::optional<AddedFence> added;
  desktop.state.main.with([&](auto& main) { added = add_user_fence(main.config, monitors, origin); });
  // Nothing was added, so there is nothing to broadcast and the caller gets null in place of a
  // fence.
  if (!added) return null_value;
  commit(desktop);
  // A full desktop takes precedence: a fence that is both collapsed and on a full desktop leads to
  // one notice, not two.
  if (added->desktop_full) {
    state::tell_desktop_full(desktop, state::FullAfter::new_fence, "the new fence " + added->fence.id);
  } else if (added->fence.collapsed) {
    // Its bar found room, the open fence none: not a full desktop, but the person asked for a fence to fill.
    state::tell_user(desktop, state::NoticeKind::warning,
                     "新建的「" + added->fence.title + "」没有能展开的空位，先卷起放着；腾出空间后会自动展开", "Fences",
                     "the new fence " + added->fence.id + " found no room open; it stands rolled up until room frees");
  }
  return core::json::write_value(added->fence);
}

CommandOutcome update_fence(const state::Desktop& desktop, CommandCall& call) {
  auto fence = config::read_fence_arg(call.args.json("fence"));
  // An unreadable fence is refused before the configuration is touched.
  if (!fence) return fence.error();
  std::vector<scanner::MonitorInfo> monitors;
  desktop.state.monitors.with([&](const auto& all) { monitors = all; });
  desktop.state.main.with([&](auto& main) { replace_fence(main.config, std::move(*fence), monitors); });
  commit(desktop);
  return null_value;
}

CommandOutcome delete_fence(const state::Desktop& desktop, CommandCall& call) {
  const std::vector<scanner::MonitorInfo> monitors = desktop.state.monitors.copy();
  std::optional<RemovedFence> removed;
  desktop.state.main.with([&](auto& main) { removed = remove_fence(main.config, call.args.text("id"), monitors); });
  if (!removed) return null_value;
  // Must follow the removal: the file is deleted only if no fence uses it, and the deleted fence
  // must not count as a user. A picture shared with another fence stays.
  drop_fence_background(desktop, removed->image);
  commit(desktop);
  return null_value;
}

CommandOutcome set_region(const NativeWindow& native_window, platform::Windows& windows, CommandCall& call) {
  // Stays empty when the argument is not a list, which window_region can tell apart from a list
  // with no rectangles.
  std::optional<std::vector<RegionRect>> rects;
  if (const auto& list = call.args.json("rects"); list.is_array()) {
    rects.emplace();
    for (const auto& element : list.get_array()) {
      auto rect = read_region_rect(element);
      // One bad rectangle refuses the whole call, before the window's region has changed.
      if (!rect) return rect.error();
      rects->push_back(*rect);
    }
  }
  // native_window may itself be an empty function. Then, or when the label has no window, the
  // command does nothing and still answers null.
  const auto window = native_window ? native_window(call.window_label) : std::nullopt;
  if (window) (void)windows.set_region(*window, window_region(rects));
  return null_value;
}

CommandOutcome save_ball(const state::Desktop& desktop, CommandCall& call) {
  desktop.state.main.with([&](auto& main) {
    main.config.ball = std::array<std::int32_t, 2>{call.args.integer("x"), call.args.integer("y")};
  });
  desktop.state.dirty = true;  // only the ball window uses it: no broadcast
  return null_value;
}

// Looks the fence up before its id becomes part of a file name, and again after the slow work, since the
// fence may be deleted while the dialog is open.
CommandOutcome pick_fence_image(const state::Desktop& desktop, CommandCall& call) {
  const std::string id = call.args.text("id");
  const bool known =
      desktop.state.main.with([&](state::MainState& main) { return find_fence(main.config.fences, id) != nullptr; });
  if (!known) return null_value;
  webshell::DialogRequest request{.kind = webshell::DialogKind::open_file,
                                  .title = "选择框背景图片",
                                  .filters = {{"图片", {"jpg", "jpeg", "png", "webp", "bmp", "gif"}}},
                                  .owner_label = call.window_label};
  const auto chosen = call.app.dialogs().choose_path(std::move(request));
  // Two levels: an error means the dialog failed, while an empty path inside a success means that
  // nothing was chosen, which is answered with null.
  if (!chosen) return chosen.error();
  if (!*chosen) return null_value;
  // The file is stored before the configuration names it, so a failed store leaves the fence with
  // the picture it had.
  const auto stored = store_fence_background(desktop.platform.files, desktop.state.data_dir, id, **chosen);
  if (!stored) return null_value;
  // Empty when the fence went meanwhile; otherwise the picture it showed before, if any.
  const auto replaced =
      desktop.state.main.with([&](state::MainState& main) -> std::optional<std::optional<std::string>> {
        auto* fence = find_fence(main.config.fences, id);
        if (!fence) return std::nullopt;
        // Puts the new path in and hands the old one out in the same guarded block, so no other
        // change can slip between the two.
        return std::exchange(fence->style.image, *stored);
      });
  if (!replaced) return null_value;
  // Comes after the exchange, so the use check already sees the new picture. If the old path
  // equals the new one, it is still in use and the file stays.
  drop_fence_background(desktop, *replaced);
  commit(desktop);
  return boost::json::value(*stored);
}

CommandOutcome clear_fence_image(const state::Desktop& desktop, CommandCall& call) {
  std::optional<std::string> old_image;
  desktop.state.main.with([&](auto& main) {
    if (auto* fence = find_fence(main.config.fences, call.args.text("id"))) {
      // For an unknown id old_image stays empty, so the drop below returns at once; the commit
      // runs all the same.
      old_image = std::exchange(fence->style.image, std::nullopt);
    }
  });
  drop_fence_background(desktop, old_image);
  commit(desktop);
  return null_value;
}

// What an organise that filed and moved nothing tells the person.
std::optional<std::string> organise_note(scanner::FencesChange fences) {
  // Every result other than changed leads to the note.
  if (fences == scanner::FencesChange::changed) return std::nullopt;
  return "没有需要整理的文件：每个文件都已在它的框里";
}

CommandOutcome organize_now(const Desktop& desktop, CommandCall& call) {
  std::optional<std::string> note;
  if (call.args.boolean("full")) {
    bool full = false;
    const std::vector<scanner::MonitorInfo> monitors = desktop.state.monitors.copy();
    const bool changed = desktop.state.main.with([&](auto& main) {
      // A full run always lays every fence out again: whether anything moved shows only in the result.
      const std::vector<config::Fence> before = main.config.fences;
      // Reports whether the desktop is full. That is carried out of the block, since the person is
      // told only after the commit.
      full = scanner::organize_fences(main.config, main.items, monitors, scanner::OrganizeRun::full).desktop_full;
      // The exchange shows the fences and returns what the flag was before. Hidden fences
      // therefore count as a change even if none of them moved, and the "already in place" note is
      // not given.
      const bool shown_again = !std::exchange(main.config.fences_visible, true);
      return shown_again || main.config.fences != before;
    });
    // A full run files every item again, so "nothing to file" would be untrue of it; a full desktop is told instead.
    if (!changed && !full) note = "全部重新整理完成：每个文件和框都已在原位";
    // Done even when nothing changed, and before the notice about a full desktop.
    commit(desktop);
    if (full) state::tell_desktop_full(desktop, state::FullAfter::full_organise, "the organised fences");
  } else {
    // The ordinary run makes no commit of its own here; it relies on the refresh that
    // organise_new_items starts.
    note = organise_new_items(desktop);
  }
  if (!note) return null_value;
  return boost::json::value(boost::json::string(*note));
}

CommandOutcome toggle_fences(const Desktop& desktop, CommandCall& call) {
  std::optional<state::FenceOrigin> origin;
  // Without a point the origin stays empty and the toggle still takes place.
  if (const auto point = call.args.optional_point("origin")) origin = state::FenceOrigin{point->x, point->y};
  state::toggle_fences_visible(desktop, origin);
  return null_value;
}

}  // namespace

// Refreshes the desktop at once and turns the reported change into the note: empty when fences
// changed, a text when nothing needed filing.
std::optional<std::string> organise_new_items(const state::Desktop& desktop) {
  return organise_note(state::refresh_desktop_now(desktop));
}

// Call it after the configuration has let go of the path, otherwise the fence being changed still
// counts as a user and the file is kept. An empty path does nothing. The use check runs inside
// main.with, the deletion outside it.
void drop_fence_background(const state::Desktop& desktop, const std::optional<std::string>& path) {
  if (!path) return;
  const bool in_use =
      desktop.state.main.with([&](state::MainState& main) { return background_in_use(main.config.fences, *path); });
  if (in_use) return;
  delete_background_file(desktop.platform.files, desktop.state.data_dir, *path);
}

core::Result<void> register_fence_commands(commands::CommandTable& table, const state::Desktop& desktop,
                                           NativeWindow native_window) {
  // Both readers parse a value and write it out again, so the caller gets the normalised form or
  // the parse error. They use the same parsers as set_region and update_fence, which keeps what is
  // accepted alike in both places.
  table.add_record_reader("RegionRect", [](const boost::json::value& value) -> core::Result<boost::json::value> {
    auto rect = read_region_rect(value);
    if (!rect) return rect.error();
    return region_rect_value(*rect);
  });
  table.add_record_reader("Fence", [](const boost::json::value& value) -> core::Result<boost::json::value> {
    auto fence = config::read_fence_arg(value);
    if (!fence) return fence.error();
    return core::json::write_value(*fence);
  });
  // The handlers hold copies of desktop, so they outlive this call. The set_region one also keeps
  // a reference to the platform's windows, which must therefore live as long as the table.
  return commands::add_bodies(
      table, {{"create_fence", [desktop](CommandCall& call) { return create_fence(desktop, call); }},
              {"update_fence", [desktop](CommandCall& call) { return update_fence(desktop, call); }},
              {"delete_fence", [desktop](CommandCall& call) { return delete_fence(desktop, call); }},
              {"move_item",
               [desktop](CommandCall& call) -> CommandOutcome {
                 // The move is left wholly to move_fence_item: nothing is committed here, and the
                 // answer is null whatever came of it.
                 move_fence_item(desktop, call.args.text("item"), call.args.text("to"),
                                 call.args.optional_index("index"));
                 return null_value;
               }},
              {"set_region", [native_window, &windows = desktop.platform.windows](
                                 CommandCall& call) { return set_region(native_window, windows, call); }},
              {"save_ball", [desktop](CommandCall& call) { return save_ball(desktop, call); }},
              {"pick_fence_image", [desktop](CommandCall& call) { return pick_fence_image(desktop, call); }},
              {"clear_fence_image", [desktop](CommandCall& call) { return clear_fence_image(desktop, call); }},
              {"organize_now", [desktop](CommandCall& call) { return organize_now(desktop, call); }},
              {"toggle_fences", [desktop](CommandCall& call) { return toggle_fences(desktop, call); }}});
}

}  // namespace orivane::fences
