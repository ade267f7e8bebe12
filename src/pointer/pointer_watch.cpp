#include "pointer/pointer_watch.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "pointer/pointer_probes.hpp"
#include "webshell/pointer/watch_steps.hpp"

namespace orivane::pointer {
namespace {

using namespace std::chrono_literals;

constexpr auto pointer_watch_period = 40ms;
constexpr auto outside_click_period = 30ms;

// The window's rectangle in screen pixels, from the shell's record of it; none once it is gone.
std::optional<platform::Rect> window_rect(webshell::Application& app, const std::string& label) {
  const auto window = app.windows().get(label);
  if (!window) return std::nullopt;
  const auto left = static_cast<std::int32_t>(std::lround(window->position.x));
  const auto top = static_cast<std::int32_t>(std::lround(window->position.y));
  return platform::Rect{left, top, left + static_cast<std::int32_t>(std::lround(window->size.width)),
                        top + static_cast<std::int32_t>(std::lround(window->size.height))};
}

std::optional<webshell::PointerProbe> probe(const app::Desktop& desktop, const std::string& label) {
  const auto cursor = desktop.platform.windows.cursor_position();
  const auto rect = window_rect(desktop.app, label);
  if (!cursor || !rect) return std::nullopt;
  const bool inside = rect->contains(*cursor);
  return webshell::PointerProbe{inside, inside, click_button_down(desktop.platform.windows)};
}

bool pointer_watch_current(app::AppState& state, const std::string& label, std::uint64_t generation) {
  return state.pointer_watches.with([&](const auto& watches) {
    const auto found = watches.find(label);
    return found != watches.end() && found->second == generation;
  });
}

void emit(const app::Desktop& desktop, const std::string& label, webshell::PointerWatchEvent event) {
  desktop.app.emit_to(label, event == webshell::PointerWatchEvent::outside_click ? "outside-click" : "pointer-left",
                      nullptr);
}

// One poll of the pointer watch; it schedules the next on the timer service while the watch is current.
void pointer_watch_step(const app::Desktop& desktop, const std::string& label, std::uint64_t generation,
                        const std::shared_ptr<webshell::PointerWatchState>& watch) {
  if (desktop.state.shutting_down || !pointer_watch_current(desktop.state, label, generation)) return;
  for (const auto event : webshell::pointer_watch_step(*watch, probe(desktop, label))) emit(desktop, label, event);
  desktop.state.timers.schedule_after(pointer_watch_period, [desktop, label, generation, watch] {
    pointer_watch_step(desktop, label, generation, watch);
  });
}

// One poll of the outside-click watch; it ends after its one event.
void outside_click_step(const app::Desktop& desktop, const std::string& label, std::uint64_t generation) {
  if (desktop.state.shutting_down || desktop.state.outside_click_generation != generation) return;
  if (webshell::outside_click_step(probe(desktop, label))) {
    emit(desktop, label, webshell::PointerWatchEvent::outside_click);
    return;
  }
  desktop.state.timers.schedule_after(outside_click_period,
                                      [desktop, label, generation] { outside_click_step(desktop, label, generation); });
}

}  // namespace

void start_pointer_watch(const app::Desktop& desktop, std::string label, std::uint64_t generation) {
  auto watch = std::make_shared<webshell::PointerWatchState>(any_mouse_button_down(desktop.platform.windows));
  desktop.state.timers.schedule_after(0ms, [desktop, label = std::move(label), generation, watch] {
    pointer_watch_step(desktop, label, generation, watch);
  });
}

void start_outside_click_watch(const app::Desktop& desktop, std::string label, std::uint64_t generation) {
  desktop.state.timers.schedule_after(
      0ms, [desktop, label = std::move(label), generation] { outside_click_step(desktop, label, generation); });
}

}  // namespace orivane::pointer
