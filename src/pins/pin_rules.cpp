#include "pins/pin_rules.hpp"

#include <algorithm>

#include "core/id.hpp"
#include "core/text.hpp"
#include "core/winpath.hpp"

namespace orivane::pins {
namespace {

std::string_view strip_quotes(std::string_view text) {
  while (text.starts_with('"')) text.remove_prefix(1);
  while (text.ends_with('"')) text.remove_suffix(1);
  return text;
}

// The first `count` Unicode characters of valid UTF-8 text.
std::string first_characters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t seen = 0; end < text.size() && seen < count; ++seen) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return std::string(text.substr(0, end));
}

const config::Pin* find_duplicate(const std::vector<config::Pin>& pins, const std::string& key,
                                  std::string_view except_id) {
  const auto found = std::find_if(pins.begin(), pins.end(), [&](const config::Pin& pin) {
    return pin.id != except_id && pin_target_key(pin.target, pin.args) == key;
  });
  return found == pins.end() ? nullptr : &*found;
}

// The pin with the key, else the first that starts the same program once shortcuts are followed.
const config::Pin* find_same_program(const std::vector<config::Pin>& pins, std::string_view target,
                                     std::string_view args, const FollowShortcut& follow) {
  if (const auto* same_key = find_duplicate(pins, pin_target_key(target, args), "")) return same_key;
  const std::string key = started_program_key(follow(target), args);
  const auto found = std::find_if(pins.begin(), pins.end(), [&](const config::Pin& pin) {
    return started_program_key(follow(pin.target), pin.args) == key;
  });
  return found == pins.end() ? nullptr : &*found;
}

}  // namespace

core::Result<std::string> validate_launch_target(std::string_view target, const LaunchTargetTest& can_launch) {
  const std::string cleaned(core::trim(strip_quotes(core::trim(target))));
  if (cleaned.empty()) return core::user_error("启动目标不能为空");
  if (!can_launch(cleaned)) return core::user_error("找不到启动目标：" + cleaned);
  return cleaned;
}

core::Result<std::string> validate_pin_name(std::string_view name) {
  const std::string_view trimmed = core::trim(name);
  if (trimmed.empty()) return core::user_error("名称不能为空");
  return first_characters(trimmed, max_pin_name_characters);
}

std::string pin_target_key(std::string_view target, std::string_view args) {
  return core::winpath::to_backslashes(core::to_lower(core::trim(target))) + "|" + std::string(core::trim(args));
}

std::string started_program_key(const StartedProgram& started, std::string_view args) {
  const std::string_view shortcut_arguments = core::trim(started.arguments);
  const std::string_view own_arguments = core::trim(args);
  const std::string separator = !shortcut_arguments.empty() && !own_arguments.empty() ? " " : "";
  return core::winpath::path_id(core::winpath::normalized_full_path(core::trim(started.target))) + "|" +
         std::string(shortcut_arguments) + separator + std::string(own_arguments);
}

std::string default_pin_name(std::string_view path) {
  const std::string_view name = core::winpath::file_name(path);
  const std::string extension = core::winpath::extension(name);
  const std::string_view stem = extension.empty() ? name : name.substr(0, name.size() - extension.size() - 1);
  return stem.empty() ? std::string(path) : std::string(stem);
}

PinAddition add_pin_to(std::vector<config::Pin>& pins, const NewPin& request, const LaunchTargetTest& can_launch,
                       const FollowShortcut& follow) {
  const bool named = request.name && !core::trim(*request.name).empty();
  auto target = validate_launch_target(request.source.target, can_launch);
  if (!target) return {target.error()};
  auto name = validate_pin_name(named ? *request.name : request.source.default_name);
  if (!name) return {name.error()};
  const std::string args(core::trim(request.args.value_or("")));
  if (const auto* duplicate = find_same_program(pins, *target, args, follow)) {
    return {core::user_error("「" + duplicate->name + "」已在常用栏中"), duplicate->id};
  }
  if (pins.size() >= max_pins) return {core::user_error("常用栏最多 " + std::to_string(max_pins) + " 个")};
  config::Pin pin{.id = core::new_id("pin"),
                  .name = std::move(*name),
                  .target = std::move(*target),
                  .args = args,
                  .icon = request.source.icon};
  const bool inside = request.index && *request.index <= pins.size();
  pins.insert(inside ? pins.begin() + static_cast<std::ptrdiff_t>(*request.index) : pins.end(), pin);
  return {pin};
}

core::Result<UpdatedPin> apply_pin_update(std::vector<config::Pin>& pins, const PinChange& change,
                                          const LaunchTargetTest& can_launch) {
  auto target = validate_launch_target(change.target, can_launch);
  if (!target) return target.error();
  auto name = validate_pin_name(change.name);
  if (!name) return name.error();
  const std::string args(core::trim(change.args));
  if (find_duplicate(pins, pin_target_key(*target, args), change.id) != nullptr) {
    return core::user_error("已有相同启动目标的常用软件");
  }
  const auto pin = std::find_if(pins.begin(), pins.end(), [&](const config::Pin& p) { return p.id == change.id; });
  if (pin == pins.end()) return core::user_error("该常用软件已被移除");
  const bool target_changed = pin->target != *target;
  pin->name = std::move(*name);
  pin->target = std::move(*target);
  pin->args = args;
  if (target_changed) pin->icon.reset();
  return UpdatedPin{*pin, target_changed};
}

void remove_pin(std::vector<config::Pin>& pins, std::string_view id) {
  const auto found = std::find_if(pins.begin(), pins.end(), [&](const config::Pin& pin) { return pin.id == id; });
  if (found != pins.end()) pins.erase(found);
}

void reorder_pins(std::vector<config::Pin>& pins, const std::vector<std::string>& ids) {
  std::vector<config::Pin> ordered;
  ordered.reserve(pins.size());
  for (const auto& id : ids) {
    const auto found = std::find_if(pins.begin(), pins.end(), [&](const config::Pin& pin) { return pin.id == id; });
    if (found == pins.end()) continue;
    ordered.push_back(std::move(*found));
    pins.erase(found);
  }
  std::move(pins.begin(), pins.end(), std::back_inserter(ordered));
  pins = std::move(ordered);
}

}  // namespace orivane::pins
