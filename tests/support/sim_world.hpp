#pragma once
// A fresh simulated Windows world for one test: a temporary folder with the default machine (drive C: with the
// user's Desktop, one monitor, Explorer's desktop windows and the taskbar), the platform built on it, and direct
// access to the world's state and host files so that a test can arrange a situation and check the outcome.

#include <atomic>
#include <boost/json.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/winpath.hpp"
#include "platform/platform.hpp"
#include "platform/sim/sim_platform.hpp"
#include "platform/sim/world.hpp"

namespace orivane::testing {

class SimWorld {
 public:
  static constexpr const char* desktop = "C:\\Users\\user\\Desktop";

  explicit SimWorld(platform::PlatformOptions options = {}) : m_root(fresh_folder()) {
    options.sim_root = m_root.string();
    auto built = platform::make_platform(options);
    if (!built) throw std::runtime_error("cannot build the simulated world: " + built.error().message);
    m_platform = std::move(*built);
    m_world = platform::sim::world_of(*m_platform);
  }

  ~SimWorld() {
    m_platform.reset();
    m_world.reset();
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }

  SimWorld(const SimWorld&) = delete;
  SimWorld& operator=(const SimWorld&) = delete;

  platform::Platform& platform() { return *m_platform; }
  platform::sim::World& world() { return *m_world; }
  const std::filesystem::path& root() const { return m_root; }

  // The host file of a path on drive C:, components taken as written.
  std::filesystem::path host(std::string_view c_path) const {
    std::filesystem::path out = m_root / "drives" / "c";
    const std::string rest = core::winpath::to_backslashes(c_path.substr(3));
    std::string_view remaining = rest;
    while (!remaining.empty()) {
      const auto cut = remaining.find('\\');
      if (const auto part = remaining.substr(0, cut); !part.empty()) out /= std::string(part);
      remaining = cut == std::string_view::npos ? std::string_view() : remaining.substr(cut + 1);
    }
    return out;
  }

  // Writes a host file (and its folders) directly, outside the platform.
  void put(std::string_view c_path, std::string_view bytes) const {
    const auto path = host(c_path);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  boost::json::object state() { return *m_world->state(); }

  void edit(const std::function<void(boost::json::object&)>& change) {
    auto done = m_world->update([&](boost::json::object& state) -> core::Result<void> {
      change(state);
      return core::ok();
    });
    if (!done) throw std::runtime_error("cannot change the world: " + done.error().message);
  }

 private:
  static std::filesystem::path fresh_folder() {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    auto folder = std::filesystem::temp_directory_path() /
                  ("orivane-world-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(folder);
    return folder;
  }

  std::filesystem::path m_root;
  std::unique_ptr<platform::Platform> m_platform;
  std::shared_ptr<platform::sim::World> m_world;
};

}  // namespace orivane::testing
