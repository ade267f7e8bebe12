/*
 * Keeps registry keys and values in the world's "registry" object, so what one call writes a later
 * read finds there. A root and a key are joined into one stored name, and the key and then the
 * value in it are looked up by a scan that ignores letter case. Reads go through the parsed
 * entries, while writes and removals edit the JSON state inside a world update.
 */
#include "core/json/json.hpp"
#include "core/text.hpp"
#include "platform/sim/host_error.hpp"
#include "platform/sim/services.hpp"
#include "platform/types.hpp"

namespace orivane::platform::sim {
namespace {

namespace json = boost::json;

// The root alone stands for an empty key, without a trailing backslash: current_user with
// "Software\\Demo" gives "HKCU\\Software\\Demo", with "" just "HKCU".
std::string full_key(RegistryRoot root, std::string_view key) {
  std::string out = root == RegistryRoot::current_user ? "HKCU" : "HKLM";
  if (!key.empty()) {
    out.push_back('\\');
    out.append(key);
  }
  return out;
}

// These overloads let one search serve both the JSON objects of an update and the parsed name and
// value pairs of a read.
std::string_view name_of(const json::key_value_pair& member) { return member.key(); }
template <typename Value>
std::string_view name_of(const std::pair<std::string, Value>& member) {
  return member.first;
}

// The stored entry whose name equals `name` without regard to letter case.
template <typename Object>
auto find_ignoring_case(Object& object, std::string_view name) -> decltype(object.begin()) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (core::equals_ignore_case(name_of(*it), name)) return it;
  }
  return object.end();
}

const char* type_name(RegistryType type) {
  switch (type) {
    case RegistryType::string:
      return "REG_SZ";
    case RegistryType::expandable_string:
      return "REG_EXPAND_SZ";
    case RegistryType::dword:
      return "REG_DWORD";
  }
  return "REG_SZ";
}

class SimRegistry final : public Registry {
 public:
  explicit SimRegistry(std::shared_ptr<World> world) : m_world(std::move(world)) {}

  core::Result<RegistryValue> read(RegistryRoot root, std::string_view key, std::string_view name) override {
    const auto entries = m_world->entries();
    const auto stored_key = find_ignoring_case(entries->registry, full_key(root, key));
    if (stored_key == entries->registry.end()) return not_found_error();
    const auto stored = find_ignoring_case(stored_key->second, name);
    if (stored == stored_key->second.end()) return not_found_error();
    const RegistryValueEntry& value = stored->second;
    // The held data decides about a number, not the stored type name; the string access below
    // relies on this branch having taken the numbers.
    if (const auto* number = std::get_if<std::uint32_t>(&value.data)) return RegistryValue::dword(*number);
    RegistryValue out = RegistryValue::string(std::get<std::string>(value.data));
    if (value.type == "REG_EXPAND_SZ") out.type = RegistryType::expandable_string;
    return out;
  }

  core::Result<void> write(RegistryRoot root, std::string_view key, std::string_view name,
                           const RegistryValue& value) override {
    RegistryValueEntry entry{type_name(value.type), value.text};
    // The entry starts out with the text as its data; for a dword the number has to replace it,
    // since a read recognises a dword by that.
    if (value.type == RegistryType::dword) entry.data = value.number;
    const auto stored = core::json::write_value(entry);
    return m_world->update([&](json::object& state) -> core::Result<void> {
      auto& registry = json_object_slot(state, "registry");
      auto stored_key = find_ignoring_case(registry, full_key(root, key));
      // An existing key keeps its stored spelling: writing to "software\\demo" lands in
      // "Software\\Demo" instead of adding a second key that differs only in case.
      auto& values = stored_key != registry.end() ? stored_key->value() : registry[full_key(root, key)];
      if (!values.is_object()) values = json::object{};
      auto existing = find_ignoring_case(values.as_object(), name);
      if (existing != values.as_object().end()) {
        existing->value() = stored;
      } else {
        values.as_object()[name] = stored;
      }
      return core::ok();
    });
  }

  core::Result<void> remove(RegistryRoot root, std::string_view key, std::string_view name) override {
    return m_world->update([&](json::object& state) -> core::Result<void> {
      auto& registry = json_object_slot(state, "registry");
      auto stored_key = find_ignoring_case(registry, full_key(root, key));
      // A key whose stored value is not an object holds no values, so it counts as not found here,
      // whereas a write replaces it with an empty object.
      if (stored_key == registry.end() || !stored_key->value().is_object()) return not_found_error();
      auto& values = stored_key->value().as_object();
      auto existing = find_ignoring_case(values, name);
      if (existing == values.end()) return not_found_error();
      // Only the value goes; its key stays, even when left empty.
      values.erase(existing);
      return core::ok();
    });
  }

 private:
  std::shared_ptr<World> m_world;
};

}  // namespace

std::unique_ptr<Registry> make_sim_registry(std::shared_ptr<World> world) {
  return std::make_unique<SimRegistry>(std::move(world));
}

}  // namespace orivane::platform::sim
