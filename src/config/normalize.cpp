/*
 * Forces configuration values back into their allowed sets in place, replacing what does not fit
 * instead of reporting it. normalize_config repairs the list of spaces and the active one and
 * tells whether they changed; normalize_settings works on the pie, switcher and hot-key fields,
 * and clamp_liquid_params on the effect numbers. The three share no state beyond constant tables.
 * Inside the first two the order of steps matters, since later steps rely on what earlier ones
 * settled.
 */
#include "config/normalize.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "hotkey/hotkey.hpp"

namespace orivane::config {
namespace {

constexpr std::array<std::uint32_t, 4> pie_slot_counts = {6, 8, 10, 12};
// In each table handed to keep_in_set the first name is the fallback, so reordering one changes
// what a bad value turns into.
constexpr std::array<std::string_view, 3> pie_styles = {"ring", "dial", "compact"};
constexpr std::array<std::string_view, 3> pie_colors = {"theme", "dark", "light"};
constexpr std::array<std::string_view, 3> pie_materials = {"liquid", "frost", "solid"};
constexpr std::array<std::string_view, 2> pie_triggers = {"tap", "hold"};
constexpr std::array<std::string_view, 5> pie_actions = {"collection", "organize", "fences", "taskmgr", "desktop"};
constexpr std::uint32_t fixed_pie_sectors = 2;  // the top and bottom sectors hold no entry

template <typename Set, typename Value>
bool contains(const Set& set, const Value& value) {
  return std::find(set.begin(), set.end(), value) != set.end();
}

// Keeps a value that is in its set exactly (case-sensitive); anything else takes the fallback.
void keep_in_set(std::string& value, const auto& allowed) {
  if (!contains(allowed, value)) value = std::string(allowed.front());
}

// The first space with a given id stays and later ones go; an empty id is dropped without entering
// the set.
void drop_unusable_spaces(std::vector<Space>& spaces) {
  std::set<std::string> seen;
  std::erase_if(spaces, [&seen](const Space& space) { return space.id.empty() || !seen.insert(space.id).second; });
}

void put_system_space_first(std::vector<Space>& spaces) {
  const auto system =
      std::find_if(spaces.begin(), spaces.end(), [](const Space& s) { return s.id == system_space_id; });
  if (system == spaces.end()) {
    insert_space_first(spaces, default_system_space());
  } else if (system != spaces.begin()) {
    // Moves one element and keeps the order of the rest: [a, b, system, c] becomes [system, a, b,
    // c].
    std::rotate(spaces.begin(), system, system + 1);
  }
  // Applies to a stored system space too, whose name, colour, fences and pins stay as they were.
  Space& first = spaces.front();
  first.path.clear();
  first.sync_system = false;
  first.own_dock = true;
}

std::string normalized_hotkey(std::string_view stored, std::string_view fallback) {
  if (auto canonical = hotkey::canonical_hotkey(stored)) return *std::move(canonical);
  if (auto canonical = hotkey::canonical_hotkey(fallback)) return *std::move(canonical);
  return "Alt+Q";
}

void normalize_pie_exclude(std::vector<std::string>& names) {
  std::vector<std::string> kept;
  for (const std::string& name : names) {
    // The limit counts names kept, so blanks and repeats do not use it up.
    if (kept.size() == max_pie_exclude) break;
    std::string exe = hotkey::normalize_exe_name(name);
    if (!exe.empty() && !contains(kept, exe)) kept.push_back(std::move(exe));
  }
  names = std::move(kept);
}

bool is_usable_pie_entry(const PieEntry& entry) {
  if (entry.kind == "pin" || entry.kind == "item") {
    return !entry.id.empty() && entry.id.size() <= max_pie_entry_id_bytes;
  }
  return entry.kind == "action" && contains(pie_actions, entry.id);
}

// Percent steps of ten from 80 to 120; a value ending in 5 rounds up.
std::uint32_t stepped_pie_size(std::uint32_t size) {
  // Clamping first keeps the addition from wrapping. 84 gives 89 and then 80, 85 gives 90, and 120
  // gives 125 and then 120.
  const std::uint32_t rounded = std::clamp<std::uint32_t>(size, 80, 120) + 5;
  return rounded - rounded % 10;
}

// Multiples of four from 36 to 80, rounding down.
std::uint32_t stepped_switcher_icon(std::uint32_t size) { return std::clamp<std::uint32_t>(size, 36, 80) & ~3u; }

struct Range {
  double low;
  double high;
};

// In the order of liquid_param_members.
constexpr std::array<Range, liquid_param_members.size()> liquid_ranges = {
    {{1, 10}, {16, 80}, {0, 250}, {0, 100}, {0.5, 2}, {0, 15}, {0, 100}, {0, 100}}};

}  // namespace

bool normalize_config(Config& config) {
  const std::vector<Space> spaces_before = config.spaces;
  const std::string active_before = config.active_space;

  drop_unusable_spaces(config.spaces);
  put_system_space_first(config.spaces);
  // Cut only once the system space is in front, so that it survives; of ten spaces the last is
  // lost.
  if (config.spaces.size() > max_spaces) config.spaces.resize(max_spaces);
  // Checked last, because the active space may be one of those just dropped or cut.
  if (!std::any_of(config.spaces.begin(), config.spaces.end(),
                   [&config](const Space& s) { return s.id == config.active_space; })) {
    config.active_space = std::string(system_space_id);
  }
  return config.spaces != spaces_before || config.active_space != active_before;
}

void normalize_settings(Settings& settings, std::string_view fallback_hotkey) {
  settings.pie_hotkey = normalized_hotkey(settings.pie_hotkey, fallback_hotkey);
  normalize_pie_exclude(settings.pie_exclude);
  if (!contains(pie_slot_counts, settings.pie_slots)) settings.pie_slots = 8;
  keep_in_set(settings.pie_style, pie_styles);
  keep_in_set(settings.pie_color, pie_colors);
  keep_in_set(settings.pie_material, pie_materials);
  settings.pie_size = stepped_pie_size(settings.pie_size);
  settings.switcher_icon = stepped_switcher_icon(settings.switcher_icon);
  keep_in_set(settings.pie_trigger, pie_triggers);
  if (settings.pie_items) {
    for (std::optional<PieEntry>& entry : *settings.pie_items) {
      // Emptied rather than erased, so that the entries after it keep their sectors.
      if (entry && !is_usable_pie_entry(*entry)) entry.reset();
    }
    // Needs the repaired pie_slots: 8 gives 6 entries, and even the smallest count, 6, cannot make
    // the unsigned subtraction wrap. Surplus entries go from the end, missing ones are added
    // empty.
    settings.pie_items->resize(settings.pie_slots - fixed_pie_sectors);
  }
}

void clamp_liquid_params(LiquidParams& liquid) {
  const LiquidParams defaults;
  for (std::size_t i = 0; i < liquid_param_members.size(); ++i) {
    double& value = liquid.*liquid_param_members[i];
    const Range range = liquid_ranges[i];
    // std::clamp would let NaN through, as every comparison with it is false. An amp of 25 becomes
    // 10, but an infinite one takes the default 5.
    value = std::isfinite(value) ? std::clamp(value, range.low, range.high) : defaults.*liquid_param_members[i];
  }
}

}  // namespace orivane::config
