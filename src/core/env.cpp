#include "core/env.hpp"

#include <cstdlib>

#include "core/text.hpp"

namespace orivane::core {
namespace {

std::optional<std::string> read_valid(const std::string& full_name) {
  const char* value = std::getenv(full_name.c_str());
  if (value == nullptr || !is_valid_utf8(value)) return std::nullopt;
  return std::string(value);
}

}  // namespace

std::optional<std::string> env_var(std::string_view name) {
  if (auto value = read_valid("ORIVANE_" + std::string(name))) return value;
  return read_valid("TELLUMO_" + std::string(name));
}

}  // namespace orivane::core
