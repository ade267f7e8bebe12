#include "pie/pie_popups.hpp"

#include "input/input_flags.hpp"
#include "overlay/own_window.hpp"
#include "overlay/popup_lifetime.hpp"
#include "pie/payload.hpp"

namespace orivane::pie {
namespace {

// Hides a pop-up that may never have been built; failures leave it for the next close.
void hide(const state::Desktop& desktop, std::string_view label) {
  if (!desktop.app.windows().get(std::string(label))) return;
  (void)overlay::show_own_window(desktop, label, platform::Visibility::hidden);
}

}  // namespace

std::uint64_t next_popup_seq(state::AppState& state) { return ++state.pie.popup_sequence; }

void emit_pie_payload(webshell::Application& app, std::string_view label, std::string_view event,
                      const state::PiePayload& payload) {
  app.emit_to(label, event, payload_json(payload));
}

void recompute_popup_flag(state::AppState& state) {
  input::shared_input_flags().pie_or_runbar_shown = state.pie.pie_shown.load() || state.pie.runbar_shown.load();
}

void close_pie_menu(const state::Desktop& desktop) {
  auto& pie = desktop.state.pie;
  ++pie.pie_generation;  // stops the pointer tracker
  pie.pie_payload_slot.store(std::nullopt);
  if (pie.pie_shown.exchange(false)) {
    desktop.app.emit_to(pie_label, "pie-close", nullptr);
    hide(desktop, pie_label);
    overlay::park_webview_later(desktop, pie_label);
  }
  recompute_popup_flag(desktop.state);
}

void close_running_bar(const state::Desktop& desktop) {
  auto& pie = desktop.state.pie;
  pie.runbar_payload_slot.store(std::nullopt);
  if (pie.runbar_shown.exchange(false)) {
    desktop.app.emit_to(runbar_label, "runbar-close", nullptr);
    hide(desktop, runbar_label);
    // Parked soon, and closed after the idle time unless a later show woke it.
    overlay::schedule_popup_release(desktop, runbar_label);
  }
  recompute_popup_flag(desktop.state);
}

}  // namespace orivane::pie
