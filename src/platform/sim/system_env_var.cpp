// Built into core (see src/core/CMakeLists.txt): the environment as the host keeps it, UTF-8 bytes.
#include <cstdlib>

#include "core/env.hpp"
#include "core/text.hpp"

namespace orivane::core {

std::optional<std::string> system_env_var(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr || !is_valid_utf8(value)) return std::nullopt;
  return std::string(value);
}

}  // namespace orivane::core
