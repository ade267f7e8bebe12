/*
 * Makes Windows show the active space of the configuration, and takes the choice back when that
 * fails. activate_space_locked selects the space, then apply_space works from a copy of it: first
 * the Desktop folder, then the wallpaper, both under the journal's lock. What Windows had before
 * is written to disk before the first change away from it, and later switches keep that record
 * instead of replacing it with another space's values. A record is dropped when the original comes
 * back.
 */
#include "space_switch/switching.hpp"

#include <boost/json.hpp>

#include "core/env.hpp"
#include "core/json/json.hpp"
#include "core/log.hpp"
#include "core/text.hpp"
#include "space_switch/desktop_guard_start.hpp"
#include "space_switch/journal_lease.hpp"
#include "spaces/desktop_access.hpp"
#include "spaces/folder_path.hpp"
#include "spaces/journal.hpp"
#include "spaces/space_model.hpp"
#include "spaces/spaces.hpp"
#include "state/desktop_refresh.hpp"
#include "state/snapshot/wallpaper_style.hpp"

namespace orivane::space_switch {
namespace {

// The active space and the real Desktop folder, copied under one hold of the main lock so that
// they belong together.
struct SpaceView {
  config::Space space;
  std::string system_desktop;
};

SpaceView copy_active(const state::Desktop& desktop) {
  return desktop.state.main.with([](const state::MainState& main) {
    const config::Space& space = spaces::current_space(main.config);
    config::Space copy = space;
    // The switching steps never read fences or pins, so the copy does not carry them around.
    copy.fences.clear();
    copy.pins.clear();
    return SpaceView{std::move(copy), main.config.system_desktop};
  });
}

// A space's folder must be a folder on a drive letter before anything is made or redirected there.
core::Result<void> prepare_folder(platform::Files& files, const config::Space& space) {
  const auto refuse = [&](const std::string& reason) {
    return core::user_error("无法使用文件夹 " + space.path + "：" + reason);
  };
  // Normalized only for this check; the folder is made, and later used, under the path as stored.
  if (!spaces::is_drive_folder(spaces::normalize_folder_path(space.path))) return refuse("请选择一个本地盘上的文件夹");
  // Runs each time a space other than the system one is applied, so a folder deleted since the
  // last switch is made again.
  if (auto made = files.create_folder(space.path); !made) return refuse(spaces::os_error_text(made.error()));
  return core::ok();
}

// In test mode Windows is left alone unless TEST_SPACES is "1".
bool windows_follows_spaces(const state::AppState& state) {
  return !state.test_mode || core::env_var("TEST_SPACES") == "1";
}

struct DesktopTarget {
  std::optional<std::string> folder;  // none: the Desktop is left where it is
  // Set when the space wants its own folder but the Desktop has to stay at the real one.
  std::optional<std::string> note;
};

DesktopTarget desktop_target(const SpaceView& view) {
  // Until the real Desktop is known, nothing could put it back: the Desktop is never moved.
  if (view.system_desktop.empty()) return {};
  const config::Space& space = view.space;
  // The target is the real Desktop rather than none, so that coming from a space that had moved
  // the Desktop brings it back.
  if (space.id == config::system_space_id || !space.sync_system) return {view.system_desktop, std::nullopt};
  if (state::can_sync_desktop(view.system_desktop)) return {space.path, std::nullopt};
  return {view.system_desktop, std::string(onedrive_note)};
}

// Records `next` on disk before a change; on success it becomes the journal and the guard watches over it.
bool record_first(const state::Desktop& desktop, spaces::Journal& journal, const spaces::Journal& next,
                  core::Error* failure) {
  // Written before the journal in memory changes, so a failed write leaves that journal as it was
  // and the caller makes no change. A caller that does not need the reason passes null for
  // `failure`.
  auto written = spaces::write_recovery_journal(desktop.platform.files, desktop.state.data_dir, next);
  if (!written) {
    if (failure != nullptr) *failure = written.error();
    return false;
  }
  journal = next;
  // The guard starts once the record is on disk and before the caller changes Windows, so the
  // change is already covered when it happens.
  start_desktop_guard(desktop);
  return true;
}

// Fails only when the recovery record cannot be written. A move that Windows refuses becomes a
// note instead, and the switch goes on with the wallpaper.
core::Result<void> apply_desktop_folder(const state::Desktop& desktop, const SpaceView& view, spaces::Journal& journal,
                                        std::optional<std::string>& note) {
  const DesktopTarget target = desktop_target(view);
  note = target.note;
  if (!target.folder) return core::ok();
  const std::string current = spaces::current_desktop_folder(desktop.platform);
  const bool back_home = spaces::same_folder(*target.folder, view.system_desktop);
  // Nothing has to move. If this is the real Desktop, nothing is left to put back either, so its
  // record goes.
  if (spaces::same_folder(current, *target.folder)) {
    if (back_home) journal.desktop.reset();
    return core::ok();
  }
  // Only the first step away from home is recorded. Going from the real Desktop to "D:\A" stores
  // the real one; going on to "D:\B" finds it stored and keeps it, so "D:\A" is never taken for
  // the original. A wallpaper already recorded is carried along.
  if (!back_home && !journal.desktop) {
    core::Error failure;
    if (!record_first(desktop, journal, {view.system_desktop, journal.wallpaper}, &failure)) {
      return core::user_error("无法写入恢复记录，没有改动桌面位置：" + spaces::os_error_text(failure));
    }
  }
  if (auto moved = spaces::set_desktop_folder(desktop.platform, *target.folder); moved) {
    core::write_log("spaces: Windows 桌面 → " + *target.folder);
    // Cleared only after the move home worked; after a refused one the record stays for a later
    // try.
    if (back_home) journal.desktop.reset();
  } else {
    note = moved.error().message + "；只切换了 Orivane 里显示的内容";
  }
  return core::ok();
}

// A picture counts only for a space with its own dock and while the file exists. Otherwise the
// space has none, and apply_wallpaper puts back the recorded picture.
std::optional<std::string> own_wallpaper(platform::Files& files, const config::Space& space) {
  if (!space.own_dock || !space.wallpaper) return std::nullopt;
  const auto info = files.info(*space.wallpaper);
  if (!info || info->is_directory()) return std::nullopt;
  return space.wallpaper;
}

void apply_wallpaper(const state::Desktop& desktop, const SpaceView& view, spaces::Journal& journal) {
  platform::Platform& platform = desktop.platform;
  if (const auto wanted = own_wallpaper(platform.files, view.space)) {
    const auto current = spaces::get_desk_wallpaper(platform);
    // Windows paths ignore case, so "C:\A.JPG" and "c:\a.jpg" are the same picture and nothing is
    // set or recorded.
    if (current && core::equals_ignore_ascii_case(*wanted, *current)) return;
    if (!journal.wallpaper) {
      // A picture that cannot be read is never recorded as "no picture": the change is skipped instead.
      const auto before = spaces::get_desk_wallpaper(platform);
      // Unlike the folder, a wallpaper that cannot be recorded is skipped without failing the
      // switch. The Desktop entry is passed on, because the write replaces the whole journal.
      if (!before || !record_first(desktop, journal, {journal.desktop, *before}, nullptr)) return;
    }
    spaces::set_desk_wallpaper(platform, *wanted);
  } else if (journal.wallpaper) {
    // Takes the picture out and leaves the entry empty, so the next space with its own wallpaper
    // records the original afresh.
    const std::string recorded = *std::exchange(journal.wallpaper, std::nullopt);
    spaces::set_desk_wallpaper(platform, recorded);
  }
}

boost::json::value switched_payload(const config::Space& space, const std::string& desktop_path,
                                    const std::optional<std::string>& note) {
  return core::json::write_value(SpaceSwitched{space.id, space.name, space.color, desktop_path, note});
}

}  // namespace

// The quoted keys are the field names the pages receive. The record is built on the first call and
// shared from then on.
const core::json::Record<SpaceSwitched>& json_record(std::type_identity<SpaceSwitched>) {
  static const core::json::Record<SpaceSwitched> record{"SpaceSwitched",
                                                        {{"id", &SpaceSwitched::id},
                                                         {"name", &SpaceSwitched::name},
                                                         {"color", &SpaceSwitched::color},
                                                         {"desktop", &SpaceSwitched::desktop},
                                                         {"note", &SpaceSwitched::note}}};
  return record;
}

// One mutex for the whole program, made on first use. It is not recursive: code that holds it must
// call activate_space_locked, not activate_space.
std::mutex& space_switch_lock() {
  static std::mutex lock;
  return lock;
}

core::Result<std::optional<std::string>> apply_space(const state::Desktop& desktop) {
  const SpaceView view = copy_active(desktop);
  // The system space's folder is not made here; it is the user's real Desktop.
  if (view.space.id != config::system_space_id) {
    if (auto prepared = prepare_folder(desktop.platform.files, view.space); !prepared) return prepared.error();
  }
  // Left before the journal is touched, so a run that does not follow spaces neither claims nor
  // restores one. The empty optional means success without a note.
  if (!windows_follows_spaces(desktop.state)) return std::optional<std::string>{};
  // Must come before the journal's lock is taken below, because putting back a left-over journal
  // takes that same lock.
  take_over_journal(desktop);
  return desktop.state.space_recovery.with([&](spaces::Journal& journal) -> core::Result<std::optional<std::string>> {
    // Checked under the journal's lock, which the quit's restore takes after raising the flag: a change made
    // after that restore would outlive the program.
    if (desktop.state.shutting_down) return core::user_error(std::string(quitting_text));
    std::optional<std::string> note;
    if (auto moved = apply_desktop_folder(desktop, view, journal, note); !moved) return moved.error();
    // Runs even when the Desktop could not be moved. The write after it stores the journal as both
    // steps left it, so cleared entries leave the disk too.
    apply_wallpaper(desktop, view, journal);
    (void)spaces::write_recovery_journal(desktop.platform.files, desktop.state.data_dir, journal);
    return note;
  });
}

core::Result<void> activate_space_locked(const state::Desktop& desktop, std::string_view id) {
  std::string previous;
  auto selected = desktop.state.main.with([&](state::MainState& main) -> core::Result<bool> {
    // False means the space is already active: the call succeeds without touching Windows and
    // without an event.
    if (main.config.active_space == id) return false;
    previous = main.config.active_space;
    if (auto done = spaces::select_space(main.config, id); !done) return done.error();
    return true;
  });
  if (!selected) return selected.error();
  if (!*selected) return core::ok();
  desktop.platform.com.init_single_threaded();
  auto applied = apply_space(desktop);
  if (!applied) {
    // The earlier space is selected and applied again. The outcome of that is dropped, since the
    // caller needs the error that stopped the switch.
    desktop.state.main.with([&](state::MainState& main) { (void)spaces::select_space(main.config, previous); });
    (void)apply_space(desktop);
    desktop.state.dirty = true;
    desktop.broadcast_state();
    return applied.error();
  }
  desktop.state.dirty = true;
  state::refresh_desktop_watcher(desktop);
  state::refresh_desktop(desktop);
  const config::Space space = copy_active(desktop).space;
  // Asked of Windows rather than taken from the space, because the two differ when the space does
  // not move the Desktop or the move was refused.
  const std::string desktop_path = spaces::current_desktop_folder(desktop.platform);
  core::write_log("spaces: 切换到 " + space.name + "（" + space.id + "）");
  desktop.app.emit_all("space-switched", switched_payload(space, desktop_path, *applied));
  return core::ok();
}

core::Result<void> activate_space(const state::Desktop& desktop, std::string_view id) {
  std::lock_guard hold(space_switch_lock());
  return activate_space_locked(desktop, id);
}

// The target is worked out and the main lock released before activate_space takes the switch lock,
// which keeps the lock order.
core::Result<void> cycle_space(const state::Desktop& desktop, std::int32_t step) {
  const std::string id =
      desktop.state.main.with([&](const state::MainState& main) { return spaces::cycle_target(main.config, step); });
  return activate_space(desktop, id);
}

void switch_space_by_index(const state::Desktop& desktop, std::int64_t n) {
  const auto id =
      desktop.state.main.with([&](const state::MainState& main) { return spaces::space_at(main.config, n); });
  if (!id) return;
  if (auto switched = activate_space(desktop, *id); !switched) {
    desktop.app.emit_all("space-error", boost::json::value(switched.error().message));
  }
}

void restore_desktop_at_shutdown(const state::Desktop& desktop) {
  // Emptied under the lock that apply_space holds while it changes Windows, so a running change is
  // finished and recorded before the journal is taken.
  const spaces::Journal journal =
      desktop.state.space_recovery.with([](spaces::Journal& held) { return std::exchange(held, {}); });
  spaces::Journal left;
  if (!journal.empty()) {
    desktop.platform.com.init_single_threaded();
    left = spaces::apply_recovery_journal(desktop.platform, journal);
  }
  // Runs with nothing to restore as well; `left` is then empty, as it is after a full restore.
  spaces::settle_journal_file(desktop.platform.files, desktop.state.data_dir, left);
}

}  // namespace orivane::space_switch
