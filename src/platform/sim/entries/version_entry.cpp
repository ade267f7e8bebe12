#include "platform/sim/entries/version_entry.hpp"

namespace orivane::platform::sim {

const core::json::Record<VersionTableEntry>& json_record(std::type_identity<VersionTableEntry>) {
  static const core::json::Record<VersionTableEntry> record{"VersionTableEntry",
                                                            {{"language", &VersionTableEntry::language},
                                                             {"code_page", &VersionTableEntry::code_page},
                                                             {"strings", &VersionTableEntry::strings}}};
  return record;
}

const core::json::Record<VersionEntry>& json_record(std::type_identity<VersionEntry>) {
  static const core::json::Record<VersionEntry> record{
      "VersionEntry", {{"translations", &VersionEntry::translations}, {"tables", &VersionEntry::tables}}};
  return record;
}

}  // namespace orivane::platform::sim
