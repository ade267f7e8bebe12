/*
 * Follows the cursor while the pie is shown, as a chain of one-shot timers. Each sample reads the
 * mouse, lets `step` decide, acts on the answer and only then schedules the next, so samples of
 * one loop never overlap. The timers' closures share one tracker, which remembers the last
 * position and button state. The chain ends when a sample returns without scheduling another.
 */
#include "pie/pointer_tracker.hpp"

#include <boost/json/array.hpp>
#include <cmath>
#include <memory>

#include "pie/pie_popups.hpp"

namespace orivane::pie {
namespace {

// JSON has no infinity or NaN. A scale of 0 would produce one of them, and `offset_json` then
// writes null for that axis.
std::optional<double> finite(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

boost::json::value offset_json(const PointerOffset& offset) {
  boost::json::array out;
  for (const auto& value : offset) out.push_back(value ? boost::json::value(*value) : boost::json::value(nullptr));
  return out;
}

// `close_pie_menu` raises the generation, so a timer left from generation 7 finds 8 and ends
// without touching a newer pie.
bool current(const state::Desktop& desktop, std::uint64_t generation) {
  return !desktop.state.shutting_down && desktop.state.pie.pie_generation.load() == generation;
}

void sample(const state::Desktop& desktop, const std::shared_ptr<PointerTracker>& tracker, const TrackerStart& start) {
  if (!current(desktop, start.generation)) return;
  auto& windows = desktop.platform.windows;
  // A failed read counts as the cursor at the origin, as the system's own call leaves it.
  const auto read = windows.cursor_position();
  const platform::Point cursor = read ? *read : platform::Point{};
  const bool held = pointer::any_mouse_button_down(windows);
  // Without the window region the value stays `failed`, which `step` ignores because it tests the
  // radius instead.
  const auto in_region =
      start.use_window_region ? pointer::cursor_in_window(windows, start.window).inside : pointer::Inside::failed;
  const auto step = tracker->step(cursor, held, in_region);
  if (step.report) desktop.app.emit_to(pie_label, "pie-pointer", offset_json(*step.report));
  if (step.close) {
    // The close comes after the report, so the page receives the last offset before "pie-close".
    close_pie_menu(desktop);
    return;
  }
  desktop.state.timers.schedule_after(pointer_period, [desktop, tracker, start] { sample(desktop, tracker, start); });
}

}  // namespace

PointerTracker::PointerTracker(const TrackerStart& start, bool held) : m_start(start), m_held(held) {}

TrackerStep PointerTracker::step(platform::Point cursor, bool held, pointer::Inside in_region) {
  TrackerStep out;
  // 64-bit and floating point, so a cursor far from the centre cannot overflow.
  const double dx = static_cast<double>(std::int64_t{cursor.x} - m_start.centre.x);
  const double dy = static_cast<double>(std::int64_t{cursor.y} - m_start.centre.y);
  // The first sample has no earlier position and therefore always reports, even when the mouse
  // rests.
  if (!m_last || *m_last != cursor) {
    m_last = cursor;
    // With the centre at x 800, the cursor at 950 and a scale of 1.5, dx is 150 and the page gets
    // 100.
    out.report = PointerOffset{finite(dx / m_start.scale), finite(dy / m_start.scale)};
  }
  // Compared as squares, with the edge counted as inside: radius 150 and offset (90, 120) give
  // 22500 on both sides, which is not outside.
  const double radius = m_start.radius;
  // A region that could not be read never closes the pie.
  const bool outside =
      m_start.use_window_region ? in_region == pointer::Inside::no : dx * dx + dy * dy > radius * radius;
  // Needs a button that was up at the previous sample and is down now, so a press begun inside and
  // dragged out does not close the pie. `m_held` may be updated only after this test.
  out.close = held && !m_held && outside;
  m_held = held;
  return out;
}

void start_pie_pointer_loop(const state::Desktop& desktop, const TrackerStart& start) {
  auto tracker = std::make_shared<PointerTracker>(start, pointer::any_mouse_button_down(desktop.platform.windows));
  // No delay for the first sample, so the page learns the starting offset without waiting a full
  // period.
  desktop.state.timers.schedule_after(std::chrono::milliseconds{0},
                                      [desktop, tracker, start] { sample(desktop, tracker, start); });
}

}  // namespace orivane::pie
