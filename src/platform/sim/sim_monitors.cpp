#include "platform/sim/json_geometry.hpp"
#include "platform/sim/services.hpp"

namespace orivane::platform::sim {
namespace {

// State layout: "monitors": [{"device": "\\\\.\\DISPLAY1", "rect": [l, t, r, b], "work": [l, t, r, b],
// "dpi": 96, "primary": true}], in the system's order.
class SimMonitors final : public Monitors {
 public:
  explicit SimMonitors(std::shared_ptr<World> world) : m_world(std::move(world)) {}

  core::Result<std::vector<MonitorDesc>> list() override {
    if (auto failure = m_world->injected_failure("monitors.list")) return *failure;
    std::vector<MonitorDesc> out;
    const auto state = m_world->state();
    const auto* monitors = json_array(*state, "monitors");
    if (monitors == nullptr) return out;
    for (const auto& value : *monitors) {
      if (!value.is_object()) continue;
      const auto& monitor = value.as_object();
      const Rect rect = rect_from_json(monitor.if_contains("rect"));
      out.push_back({json_text(monitor, "device"), rect,
                     monitor.contains("work") ? rect_from_json(monitor.if_contains("work")) : rect,
                     static_cast<std::uint32_t>(json_int(monitor, "dpi", 96)), json_bool(monitor, "primary")});
    }
    return out;
  }

 private:
  std::shared_ptr<World> m_world;
};

}  // namespace

std::unique_ptr<Monitors> make_sim_monitors(std::shared_ptr<World> world) {
  return std::make_unique<SimMonitors>(std::move(world));
}

}  // namespace orivane::platform::sim
