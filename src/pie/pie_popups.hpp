#pragma once
// The pie's and the run bar's shared life: storing and sending a payload, and closing either one from any
// thread (the controller, the pointer tracker, the run bar, the actions, the page's commands). A close hides
// the window and parks its page; the run bar's window is also released after a long idle time.

#include <string_view>

#include "state/desktop.hpp"
#include "state/pie_state.hpp"

namespace orivane::pie {

inline constexpr std::string_view pie_label = "pie";
inline constexpr std::string_view runbar_label = "runbar";

// The next value of the sequence shared by the pie and the run bar; the first is 1.
std::uint64_t next_popup_seq(state::AppState& state);

// Sends the payload to the window with that label only; a failed send changes nothing.
void emit_pie_payload(webshell::Application& app, std::string_view label, std::string_view event,
                      const state::PiePayload& payload);

// Sets the flag the keyboard hook reads (Esc closes a shown pie or run bar) from the two shown flags.
void recompute_popup_flag(state::AppState& state);

void close_pie_menu(const state::Desktop& desktop);
void close_running_bar(const state::Desktop& desktop);

}  // namespace orivane::pie
