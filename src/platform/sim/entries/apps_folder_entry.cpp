#include "platform/sim/entries/apps_folder_entry.hpp"

namespace orivane::platform::sim {

const core::json::Record<AppsFolderEntry>& json_record(std::type_identity<AppsFolderEntry>) {
  static const core::json::Record<AppsFolderEntry> record{
      "AppsFolderEntry", {{"name", &AppsFolderEntry::name}, {"parsing", &AppsFolderEntry::parsing}}};
  return record;
}

}  // namespace orivane::platform::sim
