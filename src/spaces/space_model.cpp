#include "spaces/space_model.hpp"

#include <algorithm>

namespace orivane::spaces {
namespace {

config::Space* find_space(config::Config& config, std::string_view id) {
  const auto found = std::find_if(config.spaces.begin(), config.spaces.end(),
                                  [&](const config::Space& space) { return space.id == id; });
  return found == config.spaces.end() ? nullptr : &*found;
}

// A record's parked list is normally empty; should it not be, the live list goes after it so nothing is lost.
template <typename T>
void park(std::vector<T>& parked, std::vector<T> live) {
  parked.insert(parked.end(), std::make_move_iterator(live.begin()), std::make_move_iterator(live.end()));
}

}  // namespace

core::Result<void> select_space(config::Config& config, std::string_view id) {
  config::Space* target = find_space(config, id);
  if (target == nullptr) return core::user_error(std::string(removed_space_text));
  if (config.active_space == id) return core::ok();
  std::vector<config::Fence> live = std::exchange(config.fences, {});
  if (config::Space* previous = find_space(config, config.active_space)) park(previous->fences, std::move(live));
  config.fences = std::exchange(target->fences, {});
  const std::string old_owner = space_id_or_system(config.spaces, config.active_space);
  const std::string new_owner = space_id_or_system(config.spaces, id);
  if (old_owner != new_owner) move_dock_pins(config, old_owner, new_owner);
  config.active_space = std::string(id);
  return core::ok();
}

std::string space_id_or_system(const std::vector<config::Space>& spaces, std::string_view id) {
  const auto found =
      std::find_if(spaces.begin(), spaces.end(), [&](const config::Space& space) { return space.id == id; });
  if (found != spaces.end() && found->own_dock) return found->id;
  return std::string(config::system_space_id);
}

void move_dock_pins(config::Config& config, std::string_view from, std::string_view to) {
  std::vector<config::Pin> live = std::exchange(config.pins, {});
  if (config::Space* parked = find_space(config, from)) park(parked->pins, std::move(live));
  if (config::Space* owner = find_space(config, to)) config.pins = std::exchange(owner->pins, {});
}

const std::vector<config::Pin>& system_dock_pins(const config::Config& config) {
  if (space_id_or_system(config.spaces, config.active_space) == config::system_space_id || config.spaces.empty()) {
    return config.pins;
  }
  return config.spaces.front().pins;
}

std::string cycle_target(const config::Config& config, std::int32_t step) {
  const auto count = static_cast<std::int64_t>(config.spaces.size());
  if (count == 0) return config.active_space;
  const auto found = std::find_if(config.spaces.begin(), config.spaces.end(),
                                  [&](const config::Space& space) { return space.id == config.active_space; });
  const std::int64_t index = found == config.spaces.end() ? 0 : found - config.spaces.begin();
  const std::int64_t sign = (step > 0) - (step < 0);
  const std::int64_t next = ((index + sign) % count + count) % count;
  return config.spaces[static_cast<std::size_t>(next)].id;
}

std::optional<std::string> space_at(const config::Config& config, std::int64_t n) {
  if (n < 1 || n > static_cast<std::int64_t>(config.spaces.size())) return std::nullopt;
  return config.spaces[static_cast<std::size_t>(n - 1)].id;
}

}  // namespace orivane::spaces
