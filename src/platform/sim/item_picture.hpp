#pragma once
// The stand-in for shell icons: a deterministic picture per kind of entry (folder, file type, shell entry).

#include <cstdint>
#include <string_view>

#include "platform/shell.hpp"

namespace orivane::platform::sim {

enum class PictureKind { folder, file, shell_entry };

// A size by size picture with a transparent margin; `type` (an extension, a program's file name or a shell
// entry's id) picks the colour.
Bitmap item_picture(PictureKind kind, std::string_view type, std::uint32_t size);

}  // namespace orivane::platform::sim
