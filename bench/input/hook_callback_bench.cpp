// The keyboard hook's callback under 100,000 events of a typing mix (letters with Shift, Ctrl shortcuts, Alt+Tab
// rounds, bare Alt taps on the desktop, the program's own injected batches), delivered by the simulated world to
// the program's hook over the platform, against an empty callback on the same events in the same run. Goals: the
// 99th percentile of the hook's callback below 2 ms; the ratio of the means is reported.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

#include "input/input_flags.hpp"
#include "input/keyboard_hook.hpp"
#include "input/keys.hpp"
#include "input/platform_environment.hpp"
#include "input/synthetic.hpp"
#include "platform/sim/sim_input.hpp"
#include "platform/sim/sim_platform.hpp"
#include "state/window_layer_state.hpp"

namespace {

using namespace orivane;
namespace json = boost::json;
using Clock = std::chrono::steady_clock;

constexpr std::size_t event_count = 100000;
constexpr std::size_t chunk = 2000;

void add_key(json::array& events, std::uint32_t vk, bool up, std::uint64_t extra = 0) {
  events.push_back(json::object{{"key", vk}, {"up", up}, {"extra", extra}});
}
void tap(json::array& events, std::uint32_t vk) {
  add_key(events, vk, false);
  add_key(events, vk, true);
}

json::array typing_mix(std::mt19937& random) {
  json::array events;
  while (events.size() < event_count) {
    const unsigned pick = random() % 100;
    if (pick < 70) {
      tap(events, 'A' + random() % 26);
    } else if (pick < 80) {
      add_key(events, input::vk::left_shift, false);
      tap(events, 'A' + random() % 26);
      add_key(events, input::vk::left_shift, true);
    } else if (pick < 88) {
      add_key(events, input::vk::left_ctrl, false);
      tap(events, 'C');
      add_key(events, input::vk::left_ctrl, true);
    } else if (pick < 93) {
      add_key(events, input::vk::left_alt, false);
      tap(events, input::vk::tab);
      tap(events, input::vk::tab);
      add_key(events, input::vk::left_alt, true);
    } else if (pick < 97) {
      tap(events, input::vk::left_alt);
    } else {
      add_key(events, input::vk::unassigned, false, input::input_marker);
      add_key(events, input::vk::unassigned, true, input::input_marker);
    }
  }
  return events;
}

struct Timings {
  std::vector<double> micros;
  double mean() const { return std::accumulate(micros.begin(), micros.end(), 0.0) / micros.size(); }
  double percentile(double p) {
    std::sort(micros.begin(), micros.end());
    return micros[static_cast<std::size_t>(p * (micros.size() - 1))];
  }
};

// Queues the events chunk by chunk and delivers them in this process, timing each call of `callback`.
template <typename Callback>
Timings deliver_all(platform::Platform& platform, const json::array& events, Callback callback) {
  auto world = platform::sim::world_of(platform);
  Timings timings;
  timings.micros.reserve(events.size() * 2);
  const platform::HookCallbacks timed{
      [&](const platform::KeyEvent& event) {
        const auto start = Clock::now();
        const auto verdict = callback(event);
        timings.micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        return verdict;
      },
      {}};
  for (std::size_t from = 0; from < events.size(); from += chunk) {
    (void)world->update([&](json::object& state) -> core::Result<void> {
      auto& queue = state["input"].as_object()["queue"].as_array();
      for (std::size_t i = from; i < std::min(events.size(), from + chunk); ++i) queue.push_back(events[i]);
      return core::ok();
    });
    while (platform::sim::deliver_queued_input(platform.input, timed) > 0) {
    }
  }
  return timings;
}

// Gives the exit code: 0 when the 99th percentile meets its goal.
int measure(const std::filesystem::path& root) {
  auto made = platform::make_platform({.sim_root = root.string()});
  if (!made) return 1;
  platform::Platform& platform = **made;
  auto world = platform::sim::world_of(platform);
  std::uint64_t desktop_view = 0;
  const auto initial = world->state();
  for (const auto& window : initial->at("windows").as_array()) {
    if (window.at("class") == "SysListView32")
      desktop_view = static_cast<std::uint64_t>(window.at("handle").as_int64());
  }
  (void)world->update([&](json::object& state) -> core::Result<void> {
    state["foreground"] = desktop_view;
    state["input"] = json::object{{"queue", json::array{}}};
    return core::ok();
  });

  state::WindowLayerState layer;
  layer.own_windows.replace({});
  layer.explorer_process_id = 4120;
  input::InputFlags flags;
  flags.switcher_enabled = true;
  input::KeyInjector injector(platform.input);
  const input::HookThreadContext context{platform, layer, injector, flags};
  input::PlatformHookEnvironment environment(context);
  auto [alt_sender, alt_receiver] = core::bounded_channel<input::AltEvent>(input::alt_channel_capacity);
  input::KeyboardHook hook(flags, environment, core::system_clock(), std::move(alt_sender), false);

  std::mt19937 random(19);
  const json::array events = typing_mix(random);
  Timings empty = deliver_all(platform, events, [](const platform::KeyEvent&) { return platform::Verdict::pass; });
  // The dispatcher's part: the events are read as they come, as in the program.
  std::thread reader([&alt_receiver] {
    while (alt_receiver.recv()) {
    }
  });
  Timings hooked = deliver_all(platform, events, [&](const platform::KeyEvent& event) { return hook.on_key(event); });
  alt_receiver.close();
  reader.join();
  const double p99 = hooked.percentile(0.99);
  std::printf("hook callback: %zu events, mean %.2f us, p99 %.2f us (goal < 2000 us), max %.2f us\n",
              hooked.micros.size(), hooked.mean(), p99, hooked.percentile(1.0));
  std::printf("empty callback: mean %.3f us\nratio hook/empty (means): %.1f\n", empty.mean(),
              hooked.mean() / empty.mean());
  return p99 < 2000.0 ? 0 : 1;
}

}  // namespace

int main() {
  const auto root =
      std::filesystem::temp_directory_path() / ("orivane-hook-bench-" + std::to_string(std::random_device{}()));
  const int result = measure(root);  // every thread on the world has ended when it returns
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  return result;
}
