/*
 * Answers a request for a path of the embedded bundle by a linear search over its pages, comparing
 * the whole path exactly. The first match becomes a 200 response holding the stored bytes; without
 * a match the caller gets nullopt and decides what to send.
 */
#include "webshell/page_files.hpp"

#include <boost/beast/http.hpp>

#include "webshell/pages.hpp"

namespace orivane::webshell {
namespace http = boost::beast::http;

std::optional<bridge::Response> page_file_response(const bridge::Request& request, std::string_view path) {
  for (const auto& page : embedded_pages()) {
    if (page.path != path) continue;
    bridge::Response response{http::status::ok, request.version()};
    response.set(http::field::content_type, boost::beast::string_view(page.mime.data(), page.mime.size()));
    // The stored body goes out still compressed, so this header is what tells the browser to
    // unpack it.
    response.set(http::field::content_encoding, "gzip");
    // Asset names carry a content hash; the page itself must be fetched afresh.
    response.set(http::field::cache_control, path.starts_with("/assets/") ? "max-age=31536000, immutable" : "no-store");
    response.keep_alive(request.keep_alive());
    response.body().assign(reinterpret_cast<const char*>(page.gzip_body.data()), page.gzip_body.size());
    // Derives Content-Length from the body, so it has to follow the assignment above.
    response.prepare_payload();
    return response;
  }
  return std::nullopt;
}

}  // namespace orivane::webshell
