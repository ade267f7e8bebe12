#pragma once
// Environment variables: the program's own, ORIVANE_<NAME> falling back to the earlier product's
// TELLUMO_<NAME>, and the system's by their exact names. Values are UTF-8; a value that is not valid Unicode
// counts as unset, an empty value is a value.

#include <optional>
#include <string>
#include <string_view>

namespace orivane::core {

std::optional<std::string> env_var(std::string_view name);

// A variable by its exact name (USERPROFILE, OneDrive). Each build links one implementation from
// src/platform/ (chosen in src/core/CMakeLists.txt), since core cannot depend on the platform module: Windows
// keeps the environment in UTF-16, which is read as such, so a profile path outside the ANSI code page
// arrives whole.
std::optional<std::string> system_env_var(std::string_view name);

}  // namespace orivane::core
