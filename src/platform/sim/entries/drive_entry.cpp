/*
 * Maps a drive of the world to and from JSON, with only letter and folder demanded on reading.
 */
#include "platform/sim/entries/drive_entry.hpp"

namespace orivane::platform::sim {

using core::json::required;
using core::json::when_set;

const core::json::Record<DriveEntry>& json_record(std::type_identity<DriveEntry>) {
  // medium and recycle_bin start out true, so they are written when false; total and free are
  // optional, so a stated 0 differs from having no figure. A usual drive is thus written with
  // letter, folder, kind and label alone.
  static const core::json::Record<DriveEntry> record{"DriveEntry",
                                                     {{"letter", &DriveEntry::letter, required},
                                                      {"folder", &DriveEntry::folder, required},
                                                      {"kind", &DriveEntry::kind},
                                                      {"label", &DriveEntry::label},
                                                      {"medium", &DriveEntry::medium, when_set},
                                                      {"total", &DriveEntry::total, when_set},
                                                      {"free", &DriveEntry::free, when_set},
                                                      {"recycle_bin", &DriveEntry::recycle_bin, when_set}}};
  return record;
}

}  // namespace orivane::platform::sim
