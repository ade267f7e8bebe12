// Monitors and the window table are not built for Windows yet; until they are, every call says so plainly.
#include "platform/types.hpp"
#include "platform/win32/services.hpp"

namespace orivane::platform::win32 {
namespace {

core::Error not_built(std::string_view what) {
  return core::Error{error_code::not_supported, std::string(what) + " is not available in the Windows build yet"};
}

class UnavailableMonitors final : public Monitors {
 public:
  core::Result<std::vector<MonitorDesc>> list() override { return not_built("the monitor list"); }
};

class UnavailableWindows final : public Windows {
 public:
  std::vector<WindowHandle> top_level_windows() override { return {}; }
  std::optional<WindowHandle> find_top_level(std::string_view) override { return std::nullopt; }
  std::optional<WindowHandle> find_child(WindowHandle, std::string_view) override { return std::nullopt; }
  core::Result<WindowInfo> info(WindowHandle) override { return not_built("the window table"); }
  bool is_visible(WindowHandle) override { return false; }
  std::optional<WindowHandle> window_from_point(Point) override { return std::nullopt; }
  WindowHandle root_of(WindowHandle window) override { return window; }
  core::Result<Point> cursor_position() override { return not_built("the pointer"); }
  bool is_button_down(MouseButton) override { return false; }
  core::Result<WindowHandle> create_window(const NewWindow&) override { return not_built("the window table"); }
  core::Result<void> destroy_window(WindowHandle) override { return not_built("the window table"); }
  core::Result<void> set_rect(WindowHandle, Rect) override { return not_built("the window table"); }
  core::Result<void> set_title(WindowHandle, std::string_view) override { return not_built("the window table"); }
  core::Result<void> show(WindowHandle, Visibility) override { return not_built("the window table"); }
  core::Result<void> set_owner(WindowHandle, WindowHandle) override { return not_built("the window table"); }
  core::Result<void> set_style(WindowHandle, std::uint32_t) override { return not_built("the window table"); }
  core::Result<void> set_ex_style(WindowHandle, std::uint32_t) override { return not_built("the window table"); }
  core::Result<void> set_region(WindowHandle, std::optional<Region>) override { return not_built("the window table"); }
  core::Result<void> set_z_order(WindowHandle, ZPlace) override { return not_built("the window table"); }
  core::Result<void> set_property(WindowHandle, std::string_view, std::int64_t) override {
    return not_built("the window table");
  }
  std::optional<std::int64_t> property(WindowHandle, std::string_view) override { return std::nullopt; }
  std::optional<WindowHandle> foreground() override { return std::nullopt; }
  core::Result<void> set_foreground(WindowHandle) override { return not_built("the window table"); }
  core::Result<void> send_command(WindowHandle, std::uint32_t, std::chrono::milliseconds) override {
    return not_built("the window table");
  }
};

}  // namespace

std::unique_ptr<Monitors> make_win32_monitors() { return std::make_unique<UnavailableMonitors>(); }
std::unique_ptr<Windows> make_win32_windows() { return std::make_unique<UnavailableWindows>(); }

}  // namespace orivane::platform::win32
