#pragma once
// The page bundle built from ui/ and embedded into the executable, gzip-compressed.

#include <span>
#include <string_view>

namespace orivane::webshell {

struct EmbeddedPage {
  std::string_view path;  // "/index.html", "/assets/…"
  std::string_view mime;
  std::span<const unsigned char> gzip_body;
};

std::span<const EmbeddedPage> embedded_pages();

}  // namespace orivane::webshell
