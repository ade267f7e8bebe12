#pragma once
// File extensions as this module compares them: without the leading dot, ASCII lower case.

#include <string>
#include <string_view>

namespace orivane::imaging {

std::string normalized_extension(std::string_view extension);

}  // namespace orivane::imaging
