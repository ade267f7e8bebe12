/*
 * Parks the pages of hidden pop-ups after a delay and later destroys their windows, unless they
 * are woken in between. Each wake raises the label's generation; the delayed tasks remember the
 * generation they were set up under and do nothing once it has changed. schedule_popup_release
 * starts both delays, while wake_popup_window withdraws the release and makes the page active
 * again. generations_lock guards the counters and the list of waiting releases.
 */
#include "overlay/popup_lifetime.hpp"

#include <algorithm>
#include <functional>
#include <string>

#include "core/log.hpp"
#include "overlay/own_window.hpp"

namespace orivane::overlay {
namespace {

void after(const state::Desktop& desktop, std::chrono::steady_clock::duration delay, std::function<void()> task) {
  desktop.state.timers.schedule_after(delay, std::move(task));
}

// Withdraws the label's waiting idle release, if any. The caller holds `generations_lock`.
void cancel_pending_release(state::AppState& state, std::string_view label) {
  auto& pending = state.window_layer.pending_releases;
  const auto found =
      std::find_if(pending.begin(), pending.end(), [label](const auto& entry) { return entry.first == label; });
  if (found == pending.end()) return;
  (void)state.timers.cancel(found->second);
  pending.erase(found);
}

bool holds_open_payload(state::AppState& state, std::string_view label) {
  // Only the collection can be held by a stored payload; while it has one, it is kept even when it
  // is not visible.
  if (label != "collection") return false;
  return state.collection_payload.with([](const auto& stored) { return stored.has_value(); });
}

}  // namespace

std::uint64_t window_generation(state::AppState& state, std::string_view label) {
  std::lock_guard guard(state.window_layer.generations_lock);
  const auto& generations = state.window_layer.window_generations;
  const auto found =
      std::find_if(generations.begin(), generations.end(), [label](const auto& entry) { return entry.first == label; });
  // A label that was never woken has generation 0, and its first wake makes it 1.
  return found == generations.end() ? 0 : found->second;
}

void wake_popup_window(const state::Desktop& desktop, std::string_view label) {
  {
    // The count goes up and the release is withdrawn under one lock. A release task already past
    // cancelling then still finds a newer generation and gives up.
    auto& layer = desktop.state.window_layer;
    std::lock_guard guard(layer.generations_lock);
    auto& generations = layer.window_generations;
    const auto found = std::find_if(generations.begin(), generations.end(),
                                    [label](const auto& entry) { return entry.first == label; });
    if (found == generations.end()) {
      generations.emplace_back(std::string(label), 1);
    } else {
      ++found->second;
    }
    cancel_pending_release(desktop.state, label);
  }
  set_webview_active(desktop, label, true);
}

void set_webview_active(const state::Desktop& desktop, std::string_view label, bool active) {
  desktop.app.windows().set_webview_active(std::string(label), active);
}

void park_webview_later(const state::Desktop& desktop, std::string_view label) {
  const std::uint64_t generation = window_generation(desktop.state, label);
  after(desktop, park_delay, [desktop, label = std::string(label), generation] {
    // If generation 3 was noted and a wake has made it 4, the page is in use again and stays
    // active.
    if (window_generation(desktop.state, label) == generation) set_webview_active(desktop, label, false);
  });
}

void schedule_popup_release(const state::Desktop& desktop, std::string_view label) {
  park_webview_later(desktop, label);
  // Read before the lock below is taken, because window_generation locks generations_lock itself.
  const std::uint64_t generation = window_generation(desktop.state, label);
  auto& layer = desktop.state.window_layer;
  // Under the lock a show takes to withdraw it, so every hide leaves exactly one entry however often it runs.
  std::lock_guard guard(layer.generations_lock);
  // Hiding again restarts the idle delay, as the old timer goes and the new one counts from now.
  cancel_pending_release(desktop.state, label);
  const auto entry = desktop.state.timers.schedule_after(
      idle_release_delay,
      [desktop, label = std::string(label), generation] { release_idle_window(desktop, label, generation); });
  // Keeps the timer's handle so that cancel_pending_release can find it by label.
  // release_idle_window does not remove the entry, so a later cancel may meet a timer that has
  // already fired.
  layer.pending_releases.emplace_back(std::string(label), entry);
}

void release_idle_window(const state::Desktop& desktop, std::string_view label, std::uint64_t generation) {
  // Held across the check and the destroy: a show builds or wakes the window under the same lock.
  std::lock_guard guard(desktop.state.window_layer.popup_lifetime_lock);
  // window_generation takes generations_lock while popup_lifetime_lock is held, so code that needs
  // both must take them in this order.
  if (window_generation(desktop.state, label) != generation) return;
  // An unchanged generation is not enough: a window that is visible or holds a payload is kept. No
  // new attempt is set up here; that takes another call of schedule_popup_release.
  if (holds_open_payload(desktop.state, label) || own_window_visible(desktop, label)) return;
  if (!desktop.app.windows().get(label)) return;
  core::write_log("webmem: " + std::string(label) + " 闲置，已释放");
  close_own_window(desktop, label);
}

}  // namespace orivane::overlay
