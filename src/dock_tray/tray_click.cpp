/*
 * Turns a click on the dock's copy of a tray icon or system button into input for the real one. An
 * icon click looks its key up in a freshly read list, from the classic toolbars or from the tray
 * host, and both paths end in post_icon_click, which picks the messages and packs them for the
 * icon's version. A system button gets mouse messages at the centre of its window. When no window
 * of that kind is found, the clock and quick buttons of Windows 11 fall back to a Windows-key
 * shortcut or a link.
 */
#include "dock_tray/tray_click.hpp"

#include <algorithm>
#include <array>

#include "dock_tray/classic_icons.hpp"
#include "dock_tray/system_parts.hpp"
#include "dock_tray/tray_snapshot.hpp"
#include "input/synthetic.hpp"

namespace orivane::dock_tray {
namespace {

constexpr std::uint32_t wm_contextmenu = 0x7B;
constexpr std::uint32_t wm_lbuttondown = 0x201;
constexpr std::uint32_t wm_lbuttonup = 0x202;
constexpr std::uint32_t wm_lbuttondblclk = 0x203;
constexpr std::uint32_t wm_rbuttondown = 0x204;
constexpr std::uint32_t wm_rbuttonup = 0x205;
constexpr std::uint32_t nin_select = 0x400;
// Button flags for the wParam of a press. The matching release is posted with 0, since the button
// is no longer held by then.
constexpr std::uint64_t mk_lbutton = 1;
constexpr std::uint64_t mk_rbutton = 2;

constexpr std::uint16_t vk_left_windows = 0x5B;
// Shift, Ctrl, Alt and both Windows keys: held, they would turn the panel's shortcut into another one.
constexpr std::array<std::uint32_t, 5> modifier_keys{0x10, 0x11, 0x12, 0x5B, 0x5C};

}  // namespace

std::vector<std::uint32_t> click_messages(std::string_view button, std::uint32_t version) {
  // From version 3 on the shell adds a closing notification to the raw mouse messages: NIN_SELECT
  // after a left click, WM_CONTEXTMENU after a right one.
  const bool modern = version >= 3;
  // Windows sends the double-click message in place of the second press, so just that and its
  // release are listed here, whatever the version.
  if (button == "double") return {wm_lbuttondblclk, wm_lbuttonup};
  if (button == "right") {
    if (modern) return {wm_rbuttondown, wm_rbuttonup, wm_contextmenu};
    return {wm_rbuttondown, wm_rbuttonup};
  }
  if (modern) return {wm_lbuttondown, wm_lbuttonup, nin_select};
  return {wm_lbuttondown, wm_lbuttonup};
}

MessageParameters click_parameters(std::uint32_t version, platform::Point cursor, std::uint32_t id,
                                   std::uint32_t message) {
  if (version < 4) return {id, static_cast<std::int64_t>(message)};
  // x is cut to 16 bits so that a negative one, on a monitor left of the primary, cannot spill
  // into y. Cursor (100, 50) gives 0x320064.
  const std::uint64_t position =
      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cursor.y)) << 16) | static_cast<std::uint16_t>(cursor.x);
  // Id 7 with message 0x202 gives 0x70202: the message in the low word, the id above it.
  return {position, static_cast<std::int64_t>(message | (std::uint64_t{id} << 16))};
}

void post_icon_click(platform::Platform& platform, const ClickTarget& target, std::string_view button) {
  // The right to come to the foreground is granted before the first message is posted, because the
  // owner may react at once by opening a menu or window. If the owner's process cannot be found,
  // the messages are still posted.
  if (const auto owner = platform.windows.info(target.owner)) {
    (void)platform.notify_area.allow_foreground(owner->process_id);
  }
  // Read once, so that the messages of one click agree on the point; a default point stands in
  // when the cursor cannot be read.
  const auto cursor = platform.windows.cursor_position();
  const platform::Point at = cursor ? *cursor : platform::Point{};
  for (const std::uint32_t message : click_messages(button, target.version)) {
    const auto parameters = click_parameters(target.version, at, target.id, message);
    (void)platform.notify_area.post_message(target.owner, target.callback, parameters.wparam, parameters.lparam);
  }
}

core::Result<void> click_classic_icon(platform::Platform& platform, std::string_view key, std::string_view button) {
  const auto icons = read_classic_tray_icons(platform);
  if (!icons) return core::user_error("读取系统通知区失败");
  const auto icon = std::find_if(icons->begin(), icons->end(), [&](const ClassicIcon& one) { return one.key == key; });
  if (icon == icons->end()) return core::user_error("该托盘图标已退出");
  post_icon_click(platform, {icon->owner, icon->id, icon->callback, icon->version}, button);
  return core::ok();
}

core::Result<void> click_host_icon(platform::Platform& platform, NotificationAreaHost& host, std::string_view key,
                                   std::string_view button) {
  // The host is not started here: the search covers the icons it holds now.
  const auto icons = host.icons();
  const auto icon = std::find_if(icons.begin(), icons.end(), [&](const HostIcon& one) { return one.key == key; });
  if (icon == icons.end()) return core::user_error("该托盘图标已退出");
  post_icon_click(platform, {{static_cast<std::uint64_t>(icon->owner)}, icon->id, icon->callback, icon->version},
                  button);
  return core::ok();
}

core::Result<void> click_system_part(platform::Platform& platform, std::string_view kind, std::string_view button) {
  const auto parts = find_tray_system_parts(platform);
  const auto part =
      std::find_if(parts.begin(), parts.end(), [&](const SystemPartWindow& one) { return one.kind == kind; });
  if (part != parts.end()) {
    const auto size = platform.notify_area.client_size(part->window);
    if (!size) return core::user_error(size.error().message);
    if (const auto info = platform.windows.info(part->window)) {
      (void)platform.notify_area.allow_foreground(info->process_id);
    }
    const bool right = button == "right";
    // Mouse messages take client coordinates, y in the high word. A button of 48 by 40 gives (20
    // << 16) | 24, its middle.
    const std::int64_t centre = (static_cast<std::int64_t>(size->height / 2) << 16) | (size->width / 2);
    (void)platform.notify_area.post_message(part->window, right ? wm_rbuttondown : wm_lbuttondown,
                                            right ? mk_rbutton : mk_lbutton, centre);
    (void)platform.notify_area.post_message(part->window, right ? wm_rbuttonup : wm_lbuttonup, 0, centre);
    return core::ok();
  }
  // Reached when no window of this kind was found. The mouse button plays no part here: left and
  // right open the same panel.
  if ((kind == "clock" || kind == "quick") && is_windows11_build(platform.registry)) {
    const bool held = std::any_of(modifier_keys.begin(), modifier_keys.end(),
                                  [&](std::uint32_t vk) { return platform.input.is_key_down(vk); });
    if (held) {
      (void)platform.shell.open(
          {kind == "clock" ? "ms-actioncenter:" : "ms-actioncenter:controlcenter/&showFooter=true"});
      return core::ok();
    }
    const std::uint16_t letter = kind == "clock" ? 'N' : 'A';
    // The Windows key goes down first and comes up last, so the letter is read as part of the
    // shortcut and not typed into the focused window. Capital letters equal their virtual-key
    // codes.
    const std::array<platform::KeyStep, 4> steps{
        {{vk_left_windows, false}, {letter, false}, {letter, true}, {vk_left_windows, true}}};
    (void)input::send_key_sequence(platform.input, steps);
    return core::ok();
  }
  return core::user_error("该系统按钮当前不可用");
}

}  // namespace orivane::dock_tray
