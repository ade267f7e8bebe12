#pragma once
// The shell-link (".lnk") binary format: reading the target, arguments and texts of a shortcut file, and writing
// one. Only bytes are handled here; the file service reads and writes them.

#include <string>
#include <string_view>

#include "core/result.hpp"
#include "platform/shell.hpp"

namespace orivane::platform::sim {

// `link_path`, the shortcut's own path, resolves a target stored only as a path relative to the shortcut.
core::Result<ShortcutLink> parse_shell_link(std::string_view bytes, std::string_view link_path);
std::string serialize_shell_link(const ShortcutLink& link);

}  // namespace orivane::platform::sim
