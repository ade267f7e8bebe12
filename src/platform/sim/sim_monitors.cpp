#include "platform/sim/services.hpp"

namespace orivane::platform::sim {
namespace {

class SimMonitors final : public Monitors {
 public:
  explicit SimMonitors(std::shared_ptr<World> world) : m_world(std::move(world)) {}

  core::Result<std::vector<MonitorDesc>> list() override {
    if (auto failure = m_world->injected_failure("monitors.list")) return *failure;
    std::vector<MonitorDesc> out;
    const auto entries = m_world->entries();  // held: a change of the world may replace what the loop walks
    for (const auto& monitor : entries->monitors) {
      out.push_back({monitor.device, monitor.rect, monitor.work.value_or(monitor.rect), monitor.dpi, monitor.primary});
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
