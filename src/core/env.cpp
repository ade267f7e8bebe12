#include "core/env.hpp"

namespace orivane::core {

std::optional<std::string> env_var(std::string_view name) {
  if (auto value = system_env_var("ORIVANE_" + std::string(name))) return value;
  return system_env_var("TELLUMO_" + std::string(name));
}

}  // namespace orivane::core
