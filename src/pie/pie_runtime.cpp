/*
 * Owns the pie's two workers for as long as the application keeps the handle. The constructor
 * offers the signal channel's sending end to the keyboard hook, starts the dispatch thread on the
 * receiving end, then passes hot key words to the pre-builder. Teardown runs the other way: the
 * callback goes first, then the channel closes, then the thread ends.
 */
#include "pie/pie_runtime.hpp"

#include "core/log.hpp"
#include "input/input_flags.hpp"
#include "input/signals.hpp"
#include "pie/pie_controller.hpp"
#include "pie/pie_surface.hpp"

namespace orivane::pie {

class PieRuntime {
 public:
  explicit PieRuntime(const state::Desktop& desktop)
      : m_state(desktop.state), m_surface(make_pie_surface(desktop)), m_prebuilder(desktop, *m_surface) {
    auto [sender, receiver] = core::bounded_channel<input::PieSignal>(input::pie_channel_capacity);
    if (!input::pie_signal_sender().set(sender)) core::write_log("pie: 热键通道已存在，沿用先前的");
    m_signals = std::make_shared<core::Receiver<input::PieSignal>>(std::move(receiver));
    m_dispatch = core::NamedThread("pie-dispatch", [desktop, surface = m_surface.get(), signals = m_signals] {
      pie_main(desktop, *surface, *signals, core::system_clock());
    });
    // Registered before the current word is applied, so a change that falls between the two lines
    // still reaches the pre-builder.
    m_state.pie.hotkey_applied.set([this](std::uint64_t word) { m_prebuilder.apply(word); });
    m_prebuilder.apply(input::shared_input_flags().pie_hotkey_word);
  }

  ~PieRuntime() {
    // The callback captures `this`, so it is cleared while the pre-builder still exists.
    m_state.pie.hotkey_applied.set(nullptr);
    // The hook keeps its sender; closing from this end ends the controller's wait.
    m_signals->close();
    // The thread holds a bare pointer to the surface and must end before `m_surface` is destroyed.
    m_dispatch = {};
  }
  PieRuntime(const PieRuntime&) = delete;
  PieRuntime& operator=(const PieRuntime&) = delete;

 private:
  state::AppState& m_state;
  std::unique_ptr<PieSurface> m_surface;
  // Declared after `m_surface`, which it is built from, and so destroyed before it.
  PiePrebuilder m_prebuilder;
  std::shared_ptr<core::Receiver<input::PieSignal>> m_signals;
  core::NamedThread m_dispatch;
};

void PieRuntimeDeleter::operator()(PieRuntime* runtime) const { delete runtime; }

PieRuntimeHandle start_pie(const state::Desktop& desktop) { return PieRuntimeHandle(new PieRuntime(desktop)); }

}  // namespace orivane::pie
