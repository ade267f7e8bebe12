#include "platform/sim/entries/tray_icon_entry.hpp"

namespace orivane::platform::sim {

// Every key of a picture is written only when set: an icon's picture has no background, a window's no handle.
const core::json::Record<TrayPictureEntry>& json_record(std::type_identity<TrayPictureEntry>) {
  static const core::json::Record<TrayPictureEntry> record{
      "TrayPictureEntry",
      {{"background", &TrayPictureEntry::background, core::json::when_set},
       {"handle", &TrayPictureEntry::handle, core::json::when_set},
       {"size", &TrayPictureEntry::size, core::json::when_set},
       {"shape", &TrayPictureEntry::shape, core::json::when_set},
       {"color", &TrayPictureEntry::color, core::json::when_set},
       {"mark", &TrayPictureEntry::mark, core::json::when_set},
       {"alpha", &TrayPictureEntry::alpha, core::json::when_set}}};
  return record;
}

const core::json::Record<TrayIconEntry>& json_record(std::type_identity<TrayIconEntry>) {
  static const core::json::Record<TrayIconEntry> record{
      "TrayIconEntry",
      {{"toolbar", &TrayIconEntry::toolbar, core::json::when_set},
       {"owner", &TrayIconEntry::owner, core::json::required},
       {"id", &TrayIconEntry::id, core::json::required},
       {"callback", &TrayIconEntry::callback},
       {"version", &TrayIconEntry::version},
       {"tip", &TrayIconEntry::tip},
       {"icon", &TrayIconEntry::icon},
       {"button_hidden", &TrayIconEntry::button_hidden, core::json::when_set},
       {"hang", &TrayIconEntry::hang, core::json::when_set},
       {"command", &TrayIconEntry::command, core::json::when_set},
       {"hidden", &TrayIconEntry::hidden, core::json::when_set},
       {"guid", &TrayIconEntry::guid, core::json::when_set}}};
  return record;
}

}  // namespace orivane::platform::sim
