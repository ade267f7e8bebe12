/*
 * Builds the state the dock draws its tray from. A snapshot tries the classic toolbars first; when
 * they cannot be read and the build is 22000 or later, it starts the tray host and joins the
 * host's icons to two fixed system parts. In the remaining case the state comes back unavailable.
 * Pictures of classic icons and of system part windows pass through two caches, each under its own
 * lock, while the host's icons bring their pictures with them.
 */
#include "dock_tray/tray_snapshot.hpp"

#include <charconv>

#include "core/fnv1a.hpp"
#include "core/text.hpp"
#include "dock_tray/classic_icons.hpp"
#include "dock_tray/icon_picture.hpp"
#include "dock_tray/part_picture.hpp"
#include "dock_tray/system_parts.hpp"

namespace orivane::dock_tray {
namespace {

constexpr std::size_t icon_cache_limit = 256;
constexpr std::uint32_t widest_part = 400;
constexpr std::uint32_t tallest_part = 200;

// The parts Windows 11 always has, which the program cannot see as windows.
std::vector<TraySystemPart> windows11_parts() {
  return {{"quick", "网络、音量和电池", std::nullopt, 0, 0}, {"clock", "", std::nullopt, 0, 0}};
}

}  // namespace

// The record is a function-local static: built on the first call, even with several threads
// calling, and valid until the program ends. The two below work the same way.
const core::json::Record<TrayIcon>& json_record(std::type_identity<TrayIcon>) {
  static const core::json::Record<TrayIcon> record{"TrayIcon",
                                                   {{"key", &TrayIcon::key},
                                                    {"tip", &TrayIcon::tip},
                                                    {"icon", &TrayIcon::icon},
                                                    {"hidden", &TrayIcon::hidden},
                                                    {"system", &TrayIcon::system}}};
  return record;
}

const core::json::Record<TraySystemPart>& json_record(std::type_identity<TraySystemPart>) {
  static const core::json::Record<TraySystemPart> record{"TraySystemPart",
                                                         {{"kind", &TraySystemPart::kind},
                                                          {"tip", &TraySystemPart::tip},
                                                          {"icon", &TraySystemPart::icon},
                                                          {"width", &TraySystemPart::width},
                                                          {"height", &TraySystemPart::height}}};
  return record;
}

const core::json::Record<TrayDockState>& json_record(std::type_identity<TrayDockState>) {
  static const core::json::Record<TrayDockState> record{
      "TrayDockState",
      {{"available", &TrayDockState::available}, {"icons", &TrayDockState::icons}, {"system", &TrayDockState::system}}};
  return record;
}

bool is_windows11_build(platform::Registry& registry) {
  const auto value = registry.read(platform::RegistryRoot::local_machine,
                                   "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "CurrentBuildNumber");
  // The build number is read as text, so a DWORD under this name counts as missing.
  if (!value || value->type == platform::RegistryType::dword) return false;
  const std::string_view text = core::trim(value->text);
  std::uint32_t build = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), build);
  // The whole trimmed text must be a number: "22631" passes, "22000x" fails because parsing stops
  // before the end, and a number too large for 32 bits sets the error.
  return error == std::errc() && end == text.data() + text.size() && !text.empty() && build >= 22000;
}

TrayDockState TraySnapshots::snapshot(platform::Platform& platform) {
  // A toolbar that can be read but holds no icons still takes this path and counts as available.
  if (const auto classic = read_classic_tray_icons(platform)) {
    TrayDockState state{true, {}, {}};
    for (const auto& icon : *classic) {
      state.icons.push_back(
          {icon.key, icon.tip, icon_picture(platform.notify_area, icon.key, icon.icon), icon.hidden, icon.system});
    }
    state.system = system_parts(platform);
    return state;
  }
  if (!is_windows11_build(platform.registry)) return {};
  // Called by each snapshot that gets this far, not just the first.
  m_host.start();
  TrayDockState state{true, {}, windows11_parts()};
  for (auto& icon : m_host.icons()) {
    state.icons.push_back({std::move(icon.key), std::move(icon.tip), std::move(icon.icon), icon.hidden, false});
  }
  return state;
}

std::optional<std::string> TraySnapshots::icon_picture(platform::NotifyArea& area, const std::string& key,
                                                       std::uint64_t icon) {
  if (icon == 0) return std::nullopt;
  // Held during the capture as well, so two threads never capture the same icon side by side.
  std::lock_guard guard(m_icons_lock);
  const auto slot = std::make_pair(key, icon);
  // A capture that gave no picture is remembered too, and is not tried again until the cache is
  // emptied.
  if (const auto known = m_icons.find(slot); known != m_icons.end()) return known->second;
  // Checked before the insert, so the map can reach 257 entries; the next unknown icon then
  // empties it and starts over.
  if (m_icons.size() > icon_cache_limit) m_icons.clear();
  return m_icons.emplace(slot, capture_icon_png(area, icon)).first->second;
}

// Called with the part cache's lock held.
std::optional<std::string> TraySnapshots::part_picture(const std::string& kind, const platform::Bitmap& drawn) {
  const auto cropped = crop_to_content(remove_background(drawn));
  if (!cropped) return std::nullopt;
  const std::uint64_t hash = core::fnv1a64(cropped->pixels);
  auto& cached = m_parts[kind];
  // Encoding is skipped while the cropped pixels hash the same. The second test covers a new entry
  // and an encoding that gave nothing, which is tried again.
  if (cached.first != hash || !cached.second) cached = {hash, encode_png_data_url(*cropped)};
  return cached.second;
}

std::vector<TraySystemPart> TraySnapshots::system_parts(platform::Platform& platform) {
  // Taken for the whole walk, because part_picture relies on its caller holding it.
  std::lock_guard guard(m_parts_lock);
  std::vector<TraySystemPart> parts;
  for (const auto& found : find_tray_system_parts(platform)) {
    TraySystemPart part{found.kind, found.tip, std::nullopt, 0, 0};
    // A part whose size cannot be read stays in the list with width and height 0, and so gets no
    // picture.
    const auto size = platform.notify_area.client_size(found.window);
    if (size) {
      part.width = size->width;
      part.height = size->height;
    }
    // The clock is listed without a picture. For the others the size must lie within 1 to 400 by 1
    // to 200: 24 by 40 is captured, 401 by 40 is not.
    const bool pictured = found.kind != "clock" && part.width >= 1 && part.width <= widest_part && part.height >= 1 &&
                          part.height <= tallest_part;
    if (pictured) {
      if (const auto drawn = platform.notify_area.client_picture(found.window))
        part.icon = part_picture(found.kind, *drawn);
    }
    parts.push_back(std::move(part));
  }
  return parts;
}

}  // namespace orivane::dock_tray
