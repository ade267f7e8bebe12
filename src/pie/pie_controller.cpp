#include "pie/pie_controller.hpp"

#include <array>
#include <future>

#include "core/log.hpp"
#include "core/stop.hpp"
#include "hotkey/hotkey.hpp"
#include "input/synthetic.hpp"
#include "pie/pie_popups.hpp"
#include "pie/pointer_tracker.hpp"
#include "pie/refusal.hpp"

namespace orivane::pie {
namespace {

struct PieSettings {
  std::uint32_t size = 100;
  std::string style;
  bool running = false;
  std::vector<std::string> excluded;
};

PieSettings read_settings(state::AppState& state) {
  return state.main.with([](const state::MainState& main) {
    const auto& s = main.config.settings;
    return PieSettings{s.pie_size, s.pie_style, s.pie_running, s.pie_exclude};
  });
}

void send_keys(platform::Input& input, std::initializer_list<platform::KeyStep> steps) {
  // A higher-integrity window may refuse injected keys; nothing more can be done about it here.
  (void)input::send_key_sequence(input, std::vector<platform::KeyStep>(steps));
}

}  // namespace

PieController::PieController(const state::Desktop& desktop, PieSurface& surface, input::InputFlags& flags,
                             const core::Clock& clock)
    : m_desktop(desktop), m_surface(surface), m_flags(flags), m_clock(clock) {}

void PieController::handle(const input::PieSignal& signal) {
  if (std::holds_alternative<input::PieRelease>(signal)) return release();
  // A release lost on the way must not leave the handed-back key held in the other program.
  send_hand_back_up();
  if (const auto* opening = std::get_if<input::PieOpen>(&signal)) return open(*opening);
  close_pie_menu(m_desktop);
  close_running_bar(m_desktop);
}

void PieController::finish() { send_hand_back_up(); }

void PieController::send_hand_back_up() {
  if (!m_handed_back) return;
  send_keys(m_desktop.platform.input, {{*m_handed_back, true}});
  m_handed_back.reset();
}

void PieController::open(const input::PieOpen& signal) {
  const std::uint64_t word = m_flags.pie_hotkey_word.load();
  if (m_desktop.state.pie.pie_shown) {
    // The hot key pressed again closes the pie.
    close_pie_menu(m_desktop);
    m_opened_at.reset();
    return;
  }
  close_running_bar(m_desktop);
  if (refused(signal, word)) return;
  show(signal);
  // Alt or Win released after the pie took their key would open the menu bar or the Start menu. The keys only
  // have to arrive before that release, so the pie does not wait for them.
  if ((word & (hotkey::word_alt | hotkey::word_win)) != 0) {
    (void)input::send_key_sequence(m_desktop.platform.input, input::dummy_key_sequence());
  }
}

bool PieController::refused(const input::PieOpen& signal, std::uint64_t word) {
  const auto settings = read_settings(m_desktop.state);
  const std::string program = signal.foreground ? m_surface.program_of(*signal.foreground) : std::string();
  const auto facts = read_foreground(m_desktop.platform, signal.foreground, program);
  const auto reason = refusal_reason(facts, settings.excluded);
  if (!reason) return false;
  core::write_log("pie: 未弹出（" + *reason + "）");
  const auto key = static_cast<std::uint16_t>(word & hotkey::word_key_mask);
  send_keys(m_desktop.platform.input, {{key, false}});
  m_handed_back = key;
  m_opened_at.reset();
  return true;
}

void PieController::show(const input::PieOpen& signal) {
  auto& state = m_desktop.state;
  const auto read = m_desktop.platform.windows.cursor_position();
  const platform::Point cursor = read ? *read : platform::Point{};
  const auto monitor = m_surface.monitor_at(cursor);
  if (!monitor) return fail("没有可用的显示器");
  const auto settings = read_settings(state);
  std::string material = m_surface.material();
  const PieLook look{.size_percent = settings.size, .style = settings.style, .running = settings.running};
  const auto placement = place_pie(cursor, *monitor, look);
  // Built before the batch below holds the world: a build may wait for another pop-up's build, which waits for it.
  if (auto built = m_surface.prebuild_window(); !built) return fail(built.error().message);
  // The hidden pie is not on the screen, so the backdrop is captured and written while the window is placed.
  std::future<std::optional<std::string>> written;
  if (material != "solid") {
    written = std::async(std::launch::async, [this, &placement] { return m_surface.write_backdrop(placement); });
  }
  // Placing and showing the window reach the system as one change: each change on its own would wake every
  // process that waits for the windows to change, while the page is drawing.
  auto batch = m_desktop.platform.windows.batch_changes();
  const auto window = m_surface.place_window(placement, pie_region(placement, look, monitor->scale), monitor->scale);
  const std::optional<std::string> backdrop = written.valid() ? written.get() : std::nullopt;
  if (!window) return fail(window.error().message);
  if (!backdrop) material = "solid";

  const state::PiePayload payload{.seq = next_popup_seq(state),
                                  .monitor = monitor->name,
                                  .material = material,
                                  .backdrop = backdrop,
                                  .side = placement.side};
  // A close from another thread from here on moves the generation; the claim below then fails.
  std::uint64_t generation = state.pie.pie_generation.load();
  state.pie.pie_payload_slot.store(payload);
  emit_pie_payload(m_desktop.app, pie_label, "pie-open", payload);
  state.pie.pie_shown = true;
  recompute_popup_flag(state);
  if (auto shown = m_surface.show_window(*window, signal.foreground); !shown) return fail(shown.error().message);
  batch.reset();  // before the claim: a close that wins must find the window shown
  if (!state.pie.pie_generation.compare_exchange_strong(generation, generation + 1)) {
    // Closed while it was opening: the close wins. It may have hidden the window before the show made it
    // visible, so the pie counts as shown once more and is closed again.
    state.pie.pie_shown = true;
    close_pie_menu(m_desktop);
    return;
  }
  start_pie_pointer_loop(m_desktop, {.use_window_region = settings.running,
                                     .window = *window,
                                     .generation = generation + 1,
                                     .scale = monitor->scale,
                                     .radius = placement.radius,
                                     .centre = placement.centre});
  m_opened_at = m_clock.steady_now();
  m_handed_back.reset();
}

void PieController::fail(const std::string& error) {
  core::write_log("pie: 显示失败 " + error);
  close_pie_menu(m_desktop);
  m_opened_at.reset();
}

void PieController::release() {
  if (m_handed_back) return send_hand_back_up();
  const auto opened_at = std::exchange(m_opened_at, std::nullopt);
  if (!opened_at || !m_desktop.state.pie.pie_shown) return;
  const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.steady_now() - *opened_at);
  m_desktop.app.emit_to(pie_label, "pie-release", static_cast<std::uint64_t>(held.count()));
}

PiePrebuilder::PiePrebuilder(const state::Desktop& desktop, PieSurface& surface)
    : PiePrebuilder(desktop, surface, core::unbounded_channel<std::uint64_t>()) {}

PiePrebuilder::PiePrebuilder(const state::Desktop& desktop, PieSurface& surface, Channel channel)
    : m_words(std::move(channel.first)) {
  m_thread = core::NamedThread(
      "pie-prebuild",
      [desktop, &surface,
       words = std::make_shared<core::Receiver<std::uint64_t>>(std::move(channel.second))](core::StopToken stop) {
        core::StopCallback close(stop, [&] { words->close(); });
        while (auto word = words->recv()) {
          if (desktop.state.shutting_down) break;
          if (*word == 0) {
            close_pie_menu(desktop);
            close_running_bar(desktop);
            surface.close_windows();
          } else if (auto built = surface.prebuild_window(); !built) {
            core::write_log("pie: 预建窗口失败 " + built.error().message);
          }
        }
      });
}

PiePrebuilder::~PiePrebuilder() {
  m_words.close();
  m_thread = {};
}

void PiePrebuilder::apply(std::uint64_t hotkey_word) { (void)m_words.send(hotkey_word); }

void pie_main(const state::Desktop& desktop, PieSurface& surface, core::Receiver<input::PieSignal>& signals,
              const core::Clock& clock) {
  PieController controller(desktop, surface, input::shared_input_flags(), clock);
  while (auto signal = signals.recv()) {
    if (desktop.state.shutting_down) break;
    controller.handle(*signal);
  }
  controller.finish();
}

}  // namespace orivane::pie
