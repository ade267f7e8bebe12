// The simulated screen has no pixels of its own: it is painted from the world. The desktop's windows show the
// world's wallpaper, every other visible top-level window is a lighter box (its class named colour), so a
// backdrop shows where windows are; where no window stands, or the wallpaper cannot be read, a calm diagonal
// gradient. Each target pixel takes the point at the centre of the screen area it stands for.
#include <algorithm>
#include <mutex>

#include "platform/sim/drive_table.hpp"
#include "platform/sim/host_error.hpp"
#include "platform/sim/services.hpp"
#include "platform/sim/wallpaper_picture.hpp"

namespace orivane::platform::sim {
namespace {

// A window reduced to what painting needs; `desktop` marks those that let the wallpaper through
// instead of showing their shade.
struct Box {
  Rect rect;
  std::uint8_t shade = 0;
  bool desktop = false;
};

bool is_desktop_class(const std::string& name) { return name == "Progman" || name == "WorkerW"; }

// Keeps the world's order, which matters because the painter takes the first box that contains a
// point as the front one.
std::vector<Box> visible_windows(const std::vector<WindowEntry>& windows) {
  std::vector<Box> out;
  for (const auto& window : windows) {
    if (window.parent != 0 || !window.visible || window.made_here) continue;
    // The remainder keeps the shade in 0 to 63, so the brightest channel painted from it is 180 +
    // 63 = 243 and cannot wrap round in a byte.
    const auto shade = static_cast<std::uint8_t>(std::hash<std::string>{}(window.class_name) % 64);
    out.push_back({window.rect, shade, is_desktop_class(window.class_name)});
  }
  return out;
}

class SimScreen final : public Screen {
 public:
  explicit SimScreen(std::shared_ptr<World> world) : m_world(std::move(world)) {}

  core::Result<ScreenImage> capture(Rect area, std::uint32_t width, std::uint32_t height) override {
    if (auto failure = m_world->injected_failure("screen.capture")) return *failure;
    if (area.width() <= 0 || area.height() <= 0 || width == 0 || height == 0) {
      return make_error(error_code::invalid_parameter, "The parameter is incorrect.");
    }
    // One snapshot serves the whole picture, so windows, monitors and wallpaper belong to the same
    // state.
    const auto current = m_world->snapshot();
    const auto boxes = visible_windows(current->entries.windows);
    // Loading changes the shared wallpaper picture and the loop reads it, so the lock is held
    // until the image is done.
    std::lock_guard guard(m_wallpaper_lock);
    m_wallpaper.load(wallpaper_host_path(*current));
    // Widening before the multiplication keeps the byte count right: 40000 x 30000 x 4 is 4.8
    // billion, more than 32 bits hold.
    ScreenImage image{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
    auto* pixel = image.rgba.data();
    for (std::uint32_t row = 0; row < height; ++row) {
      for (std::uint32_t column = 0; column < width; ++column, pixel += 4) {
        // Half a pixel is added to hit the centre: an area 1920 wide from left 0, drawn 192 pixels
        // wide, samples column 0 at x = 5 and column 1 at x = 15.
        const Point at{static_cast<std::int32_t>(area.left + (column + 0.5) * area.width() / width),
                       static_cast<std::int32_t>(area.top + (row + 0.5) * area.height() / height)};
        const auto front =
            std::find_if(boxes.begin(), boxes.end(), [&](const Box& box) { return box.rect.contains(at); });
        // The second remainder brings negative coordinates into 0 to 95: a sum of -800 gives -100,
        // then -4, then 92.
        const int wave = ((at.x + at.y) / 8 % 96 + 96) % 96;
        pixel[0] = static_cast<std::uint8_t>(24 + wave / 2);
        pixel[1] = static_cast<std::uint8_t>(40 + wave / 3);
        pixel[2] = static_cast<std::uint8_t>(88 + wave);
        const auto& monitors = current->entries.monitors;
        const auto monitor = std::find_if(monitors.begin(), monitors.end(),
                                          [&](const MonitorEntry& entry) { return entry.rect.contains(at); });
        // The wallpaper is looked up relative to the monitor under the point, so a desktop point
        // outside the monitors has no picture and keeps the gradient painted above.
        const auto picture = front != boxes.end() && front->desktop && monitor != monitors.end()
                                 ? m_wallpaper.at(at, monitor->rect)
                                 : std::nullopt;
        if (picture) {
          pixel[0] = picture->r;
          pixel[1] = picture->g;
          pixel[2] = picture->b;
        } else if (front != boxes.end() && !front->desktop) {
          pixel[0] = static_cast<std::uint8_t>(180 + front->shade);
          pixel[1] = static_cast<std::uint8_t>(186 + front->shade / 2);
          pixel[2] = static_cast<std::uint8_t>(196 + front->shade / 4);
        }
        pixel[3] = 255;
      }
    }
    return image;
  }

 private:
  // An empty result stands both for no wallpaper set and for a path that does not resolve; the
  // capture hands it to the loader either way.
  std::string wallpaper_host_path(const World::Snapshot& current) const {
    const auto& path = current.entries.wallpaper;
    if (path.empty()) return {};
    const auto resolved = resolve_path(DriveTable(current.entries.drives, m_world->root()), path);
    return resolved ? resolved->host : std::string();
  }

  std::shared_ptr<World> m_world;
  std::mutex m_wallpaper_lock;
  WallpaperPicture m_wallpaper;
};

}  // namespace

std::unique_ptr<Screen> make_sim_screen(std::shared_ptr<World> world) {
  return std::make_unique<SimScreen>(std::move(world));
}

}  // namespace orivane::platform::sim
