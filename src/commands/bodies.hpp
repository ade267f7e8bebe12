#pragma once
// Registering a group of command bodies at once: the first name the table refuses ends the registration
// with its error, so start-up can report a body registered twice.

#include <initializer_list>
#include <string_view>
#include <utility>

#include "commands/table.hpp"

namespace orivane::commands {

using NamedBody = std::pair<std::string_view, commands::CommandBody>;

inline core::Result<void> add_bodies(CommandTable& table, std::initializer_list<NamedBody> bodies) {
  for (const auto& [name, body] : bodies) {
    if (auto added = table.add(name, body); !added) return added;
  }
  return core::ok();
}

}  // namespace orivane::commands
