#pragma once
// Serves the embedded page bundle: "/index.html" and "/assets/…", gzip-compressed as stored.

#include <string_view>

#include "webshell/bridge/server.hpp"

namespace orivane::webshell {

// Nothing when the path is not a file of the bundle.
std::optional<bridge::Response> page_file_response(const bridge::Request& request, std::string_view path);

}  // namespace orivane::webshell
