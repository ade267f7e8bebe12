/*
 * Maps the record of one shown file dialog to and from JSON, with no key marked required. options
 * is a single 32-bit number, and types is a list of strings kept in order.
 */
#include "platform/sim/entries/file_dialog_entry.hpp"

namespace orivane::platform::sim {

const core::json::Record<FileDialogEntry>& json_record(std::type_identity<FileDialogEntry>) {
  static const core::json::Record<FileDialogEntry> record{"FileDialogEntry",
                                                          {{"title", &FileDialogEntry::title},
                                                           {"options", &FileDialogEntry::options},
                                                           {"folder", &FileDialogEntry::folder},
                                                           {"types", &FileDialogEntry::types}}};
  return record;
}

}  // namespace orivane::platform::sim
