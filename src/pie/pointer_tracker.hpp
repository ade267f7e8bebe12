#pragma once
// The pie's pointer tracker. The pie never takes the focus and usually opens while the hand is on the
// keyboard, so its page cannot follow the mouse itself: while the pie is shown, the cursor is sampled every
// 12 ms, each new position goes to the page as an offset from the disc's centre in logical pixels, and a new
// press outside the pie closes it. The decision per sample is `PointerTracker::step`; the loop runs on the
// application's timer service and ends within one period once `pie_generation` moves on.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/types.hpp"
#include "pointer/pointer_probes.hpp"
#include "state/desktop.hpp"

namespace orivane::pie {

inline constexpr std::chrono::milliseconds pointer_period{12};

struct TrackerStart {
  bool use_window_region = false;  // with the running list, "outside" is outside the window's region
  platform::WindowHandle window;
  std::uint64_t generation = 0;
  double scale = 1;
  std::int32_t radius = 0;  // the disc's outer radius, physical pixels
  platform::Point centre;   // the disc's resting centre, physical screen pixels
};

// [dx, dy] in logical pixels; a value that is not a finite number is none.
using PointerOffset = std::array<std::optional<double>, 2>;

struct TrackerStep {
  std::optional<PointerOffset> report;  // the cursor moved
  bool close = false;                   // a new press outside the pie
};

class PointerTracker {
 public:
  // `held` is whether a button was down when the pie opened: such a press never closes it.
  PointerTracker(const TrackerStart& start, bool held);

  // One sample: the cursor, whether any button is held, and (with the window region) where the cursor is.
  TrackerStep step(platform::Point cursor, bool held, pointer::Inside in_region);

 private:
  TrackerStart m_start;
  std::optional<platform::Point> m_last;
  bool m_held = false;
};

// The tracker's loop for a pie just shown; it stops by itself when the pie closes or opens again.
void start_pie_pointer_loop(const state::Desktop& desktop, const TrackerStart& start);

}  // namespace orivane::pie
