/*
 * Keeps the desktop picture's path in the simulated world: reads return the world's entry, and a
 * change updates the world first and then the matching per-user registry value. Both operations
 * ask the world for an injected failure before doing their work, so a failure set there leaves the
 * picture as it was.
 */
#include "platform/sim/services.hpp"

namespace orivane::platform::sim {
namespace {

namespace json = boost::json;

// State layout: "wallpaper": "C:\\...\\picture.jpg"; setting it also stores the value "Wallpaper" under
// HKCU\Control Panel\Desktop, as the system does.
class SimWallpaper final : public Wallpaper {
 public:
  SimWallpaper(std::shared_ptr<World> world, Registry& registry) : m_world(std::move(world)), m_registry(registry) {}

  core::Result<std::string> path() override {
    if (auto failure = m_world->injected_failure("wallpaper.path")) return *failure;
    return m_world->entries()->wallpaper;
  }

  core::Result<void> set_path(std::string_view path) override {
    if (auto failure = m_world->injected_failure("wallpaper.set")) return *failure;
    const std::string text(path);
    auto stored = m_world->update([&](json::object& state) -> core::Result<void> {
      state["wallpaper"] = text;
      return core::ok();
    });
    // The registry is written only once the world has stored the path; a failed update returns
    // here with the registry value untouched.
    if (!stored) return stored;
    return m_registry.write(RegistryRoot::current_user, "Control Panel\\Desktop", "Wallpaper",
                            RegistryValue::string(text));
  }

 private:
  std::shared_ptr<World> m_world;
  Registry& m_registry;
};

}  // namespace

std::unique_ptr<Wallpaper> make_sim_wallpaper(std::shared_ptr<World> world, Registry& registry) {
  return std::make_unique<SimWallpaper>(std::move(world), registry);
}

}  // namespace orivane::platform::sim
