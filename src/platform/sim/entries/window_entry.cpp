#include "platform/sim/entries/window_entry.hpp"

namespace orivane::platform::sim {

const WindowEntry* find_window(const std::vector<WindowEntry>& windows, std::uint64_t handle) {
  if (handle == 0) return nullptr;
  for (const auto& window : windows) {
    if (window.handle == handle) return &window;
  }
  return nullptr;
}

const core::json::Record<WindowEntry>& json_record(std::type_identity<WindowEntry>) {
  using core::json::when_set;
  static const core::json::Record<WindowEntry> record{"WindowEntry",
                                                      {{"handle", &WindowEntry::handle, core::json::required},
                                                       {"parent", &WindowEntry::parent},
                                                       {"owner", &WindowEntry::owner},
                                                       {"class", &WindowEntry::class_name},
                                                       {"title", &WindowEntry::title},
                                                       {"pid", &WindowEntry::pid},
                                                       {"rect", &WindowEntry::rect},
                                                       {"visible", &WindowEntry::visible},
                                                       {"style", &WindowEntry::style},
                                                       {"ex_style", &WindowEntry::ex_style},
                                                       {"region", &WindowEntry::region},
                                                       {"props", &WindowEntry::props},
                                                       {"hung", &WindowEntry::hung},
                                                       {"made_here", &WindowEntry::made_here, when_set},
                                                       {"pinned", &WindowEntry::pinned, when_set},
                                                       {"thread", &WindowEntry::thread, when_set},
                                                       {"cloaked", &WindowEntry::cloaked, when_set},
                                                       {"last_active_popup", &WindowEntry::last_active_popup, when_set},
                                                       {"client", &WindowEntry::client, when_set}}};
  return record;
}

const core::json::Record<SentCommandEntry>& json_record(std::type_identity<SentCommandEntry>) {
  static const core::json::Record<SentCommandEntry> record{
      "SentCommandEntry",
      {{"handle", &SentCommandEntry::handle, core::json::required},
       {"command", &SentCommandEntry::command, core::json::required}}};
  return record;
}

}  // namespace orivane::platform::sim

namespace orivane::platform {

const std::vector<std::string_view>& value_names(std::type_identity<RegionShape::Kind>) {
  static const std::vector<std::string_view> names{"rectangle", "ellipse", "rounded"};
  return names;
}

const std::vector<std::string_view>& value_names(std::type_identity<RegionShape::Op>) {
  static const std::vector<std::string_view> names{"add", "subtract"};
  return names;
}

// Regions written before shapes could subtract carry no "op": they add.
const core::json::Record<RegionShape>& json_record(std::type_identity<RegionShape>) {
  static const core::json::Record<RegionShape> record{"RegionShape",
                                                      {{"kind", &RegionShape::kind},
                                                       {"rect", &RegionShape::rect},
                                                       {"corner_width", &RegionShape::corner_width},
                                                       {"corner_height", &RegionShape::corner_height},
                                                       {"op", &RegionShape::op, core::json::when_set}}};
  return record;
}

}  // namespace orivane::platform
