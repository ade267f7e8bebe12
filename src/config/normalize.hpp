#pragma once
// Bringing a configuration back inside its allowed values. Nothing here fails: every value outside
// its set is replaced by a fixed fallback.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/records.hpp"

namespace orivane::config {

inline constexpr std::size_t max_spaces = 9;
inline constexpr std::size_t max_pie_exclude = 64;
inline constexpr std::size_t max_pie_entry_id_bytes = 512;

// Repairs `spaces` (no empty or repeated ids, the system space first with its fixed fields, at most
// max_spaces) and `active_space`; true when either differs from before.
bool normalize_config(Config& config);

// Repairs the pie, switcher and hot-key settings. An unusable `pie_hotkey` takes the canonical form
// of `fallback_hotkey`, and "Alt+Q" when that does not parse either.
void normalize_settings(Settings& settings, std::string_view fallback_hotkey);

// Each of the eight numbers limited to its range; a non-finite one takes its default.
void clamp_liquid_params(LiquidParams& liquid);

}  // namespace orivane::config
