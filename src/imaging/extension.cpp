/*
 * Strips one leading dot at most before lower-casing, so "..PNG" becomes ".png".
 */
#include "imaging/extension.hpp"

#include "core/text.hpp"

namespace orivane::imaging {

std::string normalized_extension(std::string_view extension) {
  if (extension.starts_with('.')) extension.remove_prefix(1);
  return core::to_lower(extension);
}

}  // namespace orivane::imaging
