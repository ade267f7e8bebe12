#pragma once
// The pie's controller: the one consumer of the hot key's signals, on the thread "pie-dispatch". An open
// either hands the key back to the foreground program (which then gets its key-up at the release) or places
// the pie at the cursor, cuts its window to the disc, captures the backdrop, sends the page its payload and
// shows the window without taking the focus. A release is reported once per open; the page decides whether
// it closes the pie. What the controller asks of windows and the screen goes through `PieSurface`.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/channel.hpp"
#include "core/clock.hpp"
#include "core/thread.hpp"
#include "input/input_flags.hpp"
#include "input/signals.hpp"
#include "pie/geometry.hpp"
#include "state/desktop.hpp"

namespace orivane::pie {

inline constexpr std::string_view pie_title = "Orivane Pie";
inline constexpr std::string_view backdrop_file = "pie-backdrop.png";

class PieSurface {
 public:
  virtual ~PieSurface() = default;
  // The normalized program name of the window's process; empty when it cannot be read.
  virtual std::string program_of(platform::WindowHandle window) = 0;
  // The monitor under the cursor; none when no monitor is known.
  virtual std::optional<scanner::MonitorInfo> monitor_at(platform::Point cursor) = 0;
  // What the pie draws with: "liquid", "frost" or "solid" (reduced effects, transparency off in the system).
  virtual std::string material() = 0;
  // Wakes the built pie window, places and sizes it, and gives it the region. It runs while the opening holds the
  // world, so it never builds the window nor waits for a build.
  virtual core::Result<platform::WindowHandle> place_window(const PiePlacement& placement,
                                                            const std::optional<platform::Region>& region,
                                                            double scale) = 0;
  // Captures the screen behind the pie and writes it to the backdrop file; its path, or none on failure. Runs on
  // a thread of its own while place_window runs.
  virtual std::optional<std::string> write_backdrop(const PiePlacement& placement) = 0;
  // Shows the window on top without activating it; the foreground goes back to `previous` if it moved.
  virtual core::Result<void> show_window(platform::WindowHandle window,
                                         std::optional<platform::WindowHandle> previous) = 0;
  // Builds the hidden pie window unless it is built: ahead of the first open, and at each open before the world is
  // held (a build may wait for another pop-up's, which changes the world).
  virtual core::Result<void> prebuild_window() = 0;
  // Closes the pie's and the run bar's windows, when they exist.
  virtual void close_windows() = 0;
};

class PieController {
 public:
  PieController(const state::Desktop& desktop, PieSurface& surface, input::InputFlags& flags, const core::Clock& clock);
  PieController(const PieController&) = delete;
  PieController& operator=(const PieController&) = delete;

  void handle(const input::PieSignal& signal);
  // Sends the key-up of a key still handed back, so that no key stays held when the thread ends.
  void finish();

 private:
  void open(const input::PieOpen& signal);
  void release();
  bool refused(const input::PieOpen& signal, std::uint64_t word);
  void show(const input::PieOpen& signal);
  void fail(const std::string& error);
  void send_hand_back_up();

  state::Desktop m_desktop;
  PieSurface& m_surface;
  input::InputFlags& m_flags;
  const core::Clock& m_clock;
  std::optional<std::uint16_t> m_handed_back;  // the key given back at a refused open, until its release
  std::optional<core::SteadyTime> m_opened_at;
};

// Builds or tears down the pop-up windows after each change of the pie's hot key, one change at a time in
// the order they came, on its own thread, which the destructor joins.
class PiePrebuilder {
 public:
  PiePrebuilder(const state::Desktop& desktop, PieSurface& surface);
  ~PiePrebuilder();
  PiePrebuilder(const PiePrebuilder&) = delete;
  PiePrebuilder& operator=(const PiePrebuilder&) = delete;

  // A word of 0: the pie is off, so both pop-ups close.
  void apply(std::uint64_t hotkey_word);

 private:
  using Channel = std::pair<core::Sender<std::uint64_t>, core::Receiver<std::uint64_t>>;
  PiePrebuilder(const state::Desktop& desktop, PieSurface& surface, Channel channel);

  core::Sender<std::uint64_t> m_words;
  core::NamedThread m_thread;
};

// The body of "pie-dispatch": handles signals until the channel closes or shutdown begins.
void pie_main(const state::Desktop& desktop, PieSurface& surface, core::Receiver<input::PieSignal>& signals,
              const core::Clock& clock);

}  // namespace orivane::pie
