/*
 * Maps the graphics device to and from JSON and tells whether a query is set to fail.
 */
#include "platform/sim/entries/gpu_entry.hpp"

#include <algorithm>

namespace orivane::platform::sim {

using core::json::required;

// The match is exact and case matters; with an empty list no query fails.
bool GpuEntry::fails(std::string_view query) const {
  return std::find(failures.begin(), failures.end(), query) != failures.end();
}

// Both figures are demanded, so memory is either whole or absent, never a total without its use.
const core::json::Record<GpuMemoryEntry>& json_record(std::type_identity<GpuMemoryEntry>) {
  static const core::json::Record<GpuMemoryEntry> record{
      "GpuMemoryEntry", {{"total", &GpuMemoryEntry::total, required}, {"used", &GpuMemoryEntry::used, required}}};
  return record;
}

// Figures left out stay unset rather than 0, so an idle load of 0 is told from an unknown one.
const core::json::Record<GpuEntry>& json_record(std::type_identity<GpuEntry>) {
  static const core::json::Record<GpuEntry> record{"GpuEntry",
                                                   {{"name", &GpuEntry::name},
                                                    {"temperature", &GpuEntry::temperature},
                                                    {"clock", &GpuEntry::clock},
                                                    {"load", &GpuEntry::load},
                                                    {"memory", &GpuEntry::memory},
                                                    {"failures", &GpuEntry::failures}}};
  return record;
}

}  // namespace orivane::platform::sim
