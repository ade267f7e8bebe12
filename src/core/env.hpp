#pragma once
// The program's environment variables: ORIVANE_<NAME>, falling back to the earlier product's TELLUMO_<NAME>.

#include <optional>
#include <string>
#include <string_view>

namespace orivane::core {

// A value that is not valid UTF-8 counts as unset. An empty value is a value.
std::optional<std::string> env_var(std::string_view name);

}  // namespace orivane::core
