#include "core/text.hpp"
#include "platform/sim/host_error.hpp"
#include "platform/sim/services.hpp"
#include "platform/types.hpp"

namespace orivane::platform::sim {
namespace {

namespace json = boost::json;

// State layout: "registry": {"HKCU\\Control Panel\\Desktop": {"WallpaperStyle": {"type": "REG_SZ", "data": "10"}}}.
std::string full_key(RegistryRoot root, std::string_view key) {
  std::string out = root == RegistryRoot::current_user ? "HKCU" : "HKLM";
  if (!key.empty()) out += "\\" + std::string(key);
  return out;
}

// The stored entry whose name equals `name` without regard to letter case.
template <typename Object>
auto find_ignoring_case(Object& object, std::string_view name) -> decltype(object.begin()) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (core::equals_ignore_case(std::string_view(it->key()), name)) return it;
  }
  return object.end();
}

core::Error not_found() { return make_error(error_code::file_not_found, "The system cannot find the file specified."); }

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
    const auto state = m_world->state();
    const auto* registry = json_object(*state, "registry");
    if (registry == nullptr) return not_found();
    const auto stored_key = find_ignoring_case(*registry, full_key(root, key));
    if (stored_key == registry->end() || !stored_key->value().is_object()) return not_found();
    const auto& values = stored_key->value().as_object();
    const auto stored = find_ignoring_case(values, name);
    if (stored == values.end() || !stored->value().is_object()) return not_found();
    const auto& value = stored->value().as_object();
    const std::string type = json_text(value, "type");
    if (type == "REG_DWORD") return RegistryValue::dword(static_cast<std::uint32_t>(json_int(value, "data")));
    RegistryValue out = RegistryValue::string(json_text(value, "data"));
    if (type == "REG_EXPAND_SZ") out.type = RegistryType::expandable_string;
    return out;
  }

  core::Result<void> write(RegistryRoot root, std::string_view key, std::string_view name,
                           const RegistryValue& value) override {
    json::object stored{{"type", type_name(value.type)}};
    if (value.type == RegistryType::dword) {
      stored["data"] = value.number;
    } else {
      stored["data"] = value.text;
    }
    return m_world->update([&](json::object& state) -> core::Result<void> {
      auto& registry = json_object_slot(state, "registry");
      auto stored_key = find_ignoring_case(registry, full_key(root, key));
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
      if (stored_key == registry.end() || !stored_key->value().is_object()) return not_found();
      auto& values = stored_key->value().as_object();
      auto existing = find_ignoring_case(values, name);
      if (existing == values.end()) return not_found();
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
