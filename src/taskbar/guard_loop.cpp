/*
 * Takes in the queued commands, then brings the app-bar state and the taskbar windows to what dock
 * and reveal ask. A pass lists the windows afresh and compares each with its saved entry in
 * `m_record`, which supplies the places and regions put back here. A new window is therefore
 * recorded, in memory and on disk, before it is changed. Reveal overrides the dock wish for the
 * windows until a fresh mouse press away from the taskbars ends it.
 */
#include "taskbar/guard_loop.hpp"

#include <algorithm>

#include "platform/region_data.hpp"
#include "taskbar/restore.hpp"
#include "taskbar/taskbar_geometry.hpp"

namespace orivane::taskbar {
namespace {

using platform::Visibility;

// The box of a region as the system reports it; none for a window without a region or with a damaged one.
std::optional<platform::Rect> region_box_of(const std::optional<platform::RegionWords>& words) {
  // A missing region and an undecodable one both give none, so set_region_or_saved sets the region
  // anew.
  if (!words) return std::nullopt;
  const auto region = platform::decode_region_data(*words);
  if (!region) return std::nullopt;
  return platform::region_box(*region);
}

platform::RegionWords rect_region(platform::Rect rect) {
  return platform::encode_region_data(platform::Region{{.rect = rect}});
}

}  // namespace

// The app-bar state is read from `m_record` because `record` has been moved from by then, which
// relies on `m_record` being declared before the two state fields. A missing state counts as 0.
// Saved and applied start equal, so the first pass sets the state only if the auto-hide bit must
// change.
GuardLoop::GuardLoop(const platform::Platform& platform, const core::Clock& clock, std::string path, Recovery record)
    : m_platform(platform),
      m_clock(clock),
      m_path(std::move(path)),
      m_record(std::move(record)),
      m_saved_appbar_state(m_record.appbar_state.value_or(0)),
      m_applied_appbar_state(m_saved_appbar_state) {}

core::Result<GuardLoop::Next> GuardLoop::pass(const std::vector<GuardCommand>& commands) {
  bool stop = false;
  for (const auto& command : commands) {
    switch (command.kind) {
      case GuardCommand::Kind::dock:
        m_dock = command.on;
        break;
      case GuardCommand::Kind::reveal:
        start_reveal();
        break;
      case GuardCommand::Kind::stop:
        stop = true;
        break;
    }
  }
  // The whole batch has been taken in by now, but a stop leaves the app-bar state and the windows
  // untouched; the caller restores them.
  if (stop) return Next::stop;
  update_appbar_state();
  const auto current = enumerate_taskbars(m_platform.windows);
  // Done before the return for an empty list, so the button state stays current while no taskbar
  // exists.
  if (revealing()) check_reveal_end(current);
  if (current.empty()) return Next::go_on;
  // Read after the check, so a press that ends the reveal takes effect in this same pass.
  const bool revealing_now = revealing();
  const auto monitors = m_platform.monitors.list();
  const auto& monitor_list = monitors ? *monitors : std::vector<platform::MonitorDesc>{};
  for (const auto& window : current) {
    // Must come before bring_window, whose lookup dereferences the found entry without a check.
    if (auto noted = note_new_window(window); !noted) return noted.error();
    bring_window(window, revealing_now, monitor_list);
  }
  return Next::go_on;
}

void GuardLoop::start_reveal() {
  if (m_platform.windows.cursor_position()) {
    const auto taskbars = enumerate_taskbars(m_platform.windows);
    if (!taskbars.empty()) {
      // Right and bottom lie just outside the rectangle, hence the 1: for (0, 1040, 1920, 1080)
      // the cursor goes to (1919, 1079).
      if (const auto info = m_platform.windows.info(taskbars.front().window())) {
        (void)m_platform.windows.set_cursor_position({info->rect.right - 1, info->rect.bottom - 1});
      }
    }
  }
  // A button held at this moment is not a new press; it must be released and pressed again to end
  // the reveal.
  m_button_was_down = any_button_down();
  m_reveal_start = m_clock.steady_now();
}

void GuardLoop::update_appbar_state() {
  // Auto-hide follows the dock alone while the guard runs; the other bits keep their saved values.
  const std::uint32_t desired =
      (m_dock ? platform::appbar_state::auto_hide : 0u) | (m_saved_appbar_state & ~platform::appbar_state::auto_hide);
  if (desired == m_applied_appbar_state) return;
  (void)m_platform.windows.set_appbar_state(desired);
  // Noted whatever the call returned, so each change is asked for once and not on every pass.
  m_applied_appbar_state = desired;
}

// Looks for the step from no button down to at least one, so a second button pressed while the
// first is held does not count. Call it only while revealing, since it dereferences
// `m_reveal_start`.
void GuardLoop::check_reveal_end(const std::vector<SavedWindow>& current) {
  const bool down = any_button_down();
  const bool pressed = down && !m_button_was_down;
  m_button_was_down = down;
  if (!pressed) return;
  // The button state is already updated, so a press at 200 ms is used up: holding it past 250 ms
  // does not end the reveal, a new press is needed.
  if (m_clock.steady_now() - *m_reveal_start <= reveal_grace) return;
  if (!cursor_over_taskbar(m_platform.windows, current)) m_reveal_start.reset();
}

core::Result<void> GuardLoop::note_new_window(const SavedWindow& window) {
  auto& saved = m_record.windows;
  if (std::any_of(saved.begin(), saved.end(), [&](const SavedWindow& s) { return same_taskbar_window(s, window); })) {
    return core::ok();
  }
  // A taskbar made anew (Explorer restarted) keeps the visibility its predecessor had before the guard.
  SavedWindow added = window;
  auto like = std::find_if(saved.begin(), saved.end(), [&](const SavedWindow& s) {
    return s.class_name == window.class_name && s.rect == window.rect;
  });
  // Several taskbars can share a class, so the same place is the better match and the class alone
  // the fallback.
  if (like == saved.end()) {
    like = std::find_if(saved.begin(), saved.end(),
                        [&](const SavedWindow& s) { return s.class_name == window.class_name; });
  }
  if (like != saved.end()) added.visible = like->visible;
  // Added before the write, so that the entry is in record() for the caller's restore even when
  // the write fails.
  saved.push_back(std::move(added));
  return write_taskbar_recovery(m_platform.files, m_path, m_record);
}

const SavedWindow& GuardLoop::saved_entry(const SavedWindow& window) const {
  // The reference points into `m_record.windows`, so it holds only until note_new_window adds
  // another entry.
  return *std::find_if(m_record.windows.begin(), m_record.windows.end(),
                       [&](const SavedWindow& s) { return same_taskbar_window(s, window); });
}

void GuardLoop::bring_window(const SavedWindow& window, bool revealing,
                             const std::vector<platform::MonitorDesc>& monitors) {
  auto& windows = m_platform.windows;
  const SavedWindow& saved = saved_entry(window);
  const auto handle = window.window();
  if (revealing) {
    show_revealed(window, saved, monitors);
    return;
  }
  // Taskbars of other classes are hidden with the dock on or off; only a reveal shows them.
  if (window.class_name != primary_taskbar_class) {
    if (window.visible) (void)windows.show(handle, Visibility::hidden);
    set_window_rect_if_changed(windows, handle, window.rect, saved.rect);
    return;
  }
  if (m_dock) {
    // Parked: an empty, auto-hidden window at its saved place, so that nothing of it shows or takes clicks.
    set_region_or_saved(window, saved, platform::Rect{});
    if (!window.visible) (void)windows.show(handle, Visibility::shown);
    set_window_rect_if_changed(windows, handle, window.rect, saved.rect);
    return;
  }
  // Dock off: only the notification area of the taskbar shows.
  if (const auto area = notify_area_rect(windows, window)) {
    set_region_or_saved(window, saved, *area);
  } else if (window.region != saved.region) {
    // With no notification area to cut down to, the window gets its saved shape back.
    apply_saved_region(windows, handle, saved.region);
  }
  if (!window.visible) (void)windows.show(handle, Visibility::shown);
  clamp_to_monitor(windows, monitors, window);
}

// Shows every taskbar it is given, even one that was hidden before the guard: `saved` supplies the
// region, but its visibility is not consulted.
void GuardLoop::show_revealed(const SavedWindow& window, const SavedWindow& saved,
                              const std::vector<platform::MonitorDesc>& monitors) {
  if (window.region != saved.region) apply_saved_region(m_platform.windows, window.window(), saved.region);
  if (!window.visible) (void)m_platform.windows.show(window.window(), Visibility::shown);
  clamp_to_monitor(m_platform.windows, monitors, window);
}

// Sets the region to `rect` unless the window's region already has that box (an empty rectangle matches
// any empty region); when the system refuses, the saved region is put back instead.
void GuardLoop::set_region_or_saved(const SavedWindow& window, const SavedWindow& saved, platform::Rect rect) {
  const auto box = region_box_of(window.region);
  const bool empty_wanted = rect.right <= rect.left && rect.bottom <= rect.top;
  // Only boxes are compared, so a region of another shape with the same box is left as it is.
  if (box && (empty_wanted ? box->right <= box->left && box->bottom <= box->top : *box == rect)) return;
  const auto words = empty_wanted ? platform::encode_region_data({}) : rect_region(rect);
  if (!m_platform.windows.set_region_data(window.window(), words)) {
    apply_saved_region(m_platform.windows, window.window(), saved.region);
  }
}

bool GuardLoop::any_button_down() {
  using platform::MouseButton;
  constexpr MouseButton buttons[] = {MouseButton::left, MouseButton::right, MouseButton::middle, MouseButton::x1,
                                     MouseButton::x2};
  return std::any_of(std::begin(buttons), std::end(buttons),
                     [&](MouseButton b) { return m_platform.windows.is_button_down(b); });
}

}  // namespace orivane::taskbar
