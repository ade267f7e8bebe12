#pragma once
// An item of the Applications folder: "apps_folder": [{"name", "parsing"}] in the shell's order; a missing or null
// name is one the shell cannot give.

#include <optional>
#include <string>
#include <type_traits>

#include "core/json/record.hpp"

namespace orivane::platform::sim {

struct AppsFolderEntry {
  std::optional<std::string> name;
  std::optional<std::string> parsing;
};

const core::json::Record<AppsFolderEntry>& json_record(std::type_identity<AppsFolderEntry>);

}  // namespace orivane::platform::sim
