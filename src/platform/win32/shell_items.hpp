#pragma once
// What the Windows shell does with one item: open it, show it in Explorer, show its properties, give its
// version texts and its icon. The bodies of the matching Shell methods, and the item's name as the shell parses it.

#include <cstdint>
#include <string_view>

#include "core/result.hpp"
#include "platform/shell.hpp"

namespace orivane::platform::win32 {

// A drive or share path in the plain form the shell takes (shell_path), or a shell entry ("::{...}") as it is.
core::Result<std::wstring> shell_item_name(std::string_view path);

core::Result<void> shell_open(const ShellOpen& request);
core::Result<void> shell_reveal(std::string_view path);
core::Result<void> shell_properties(std::string_view path);
core::Result<VersionResource> file_version_resource(std::string_view path);
core::Result<Bitmap> shell_item_icon(std::string_view path, std::uint32_t size);

}  // namespace orivane::platform::win32
