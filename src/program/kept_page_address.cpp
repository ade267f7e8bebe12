/*
 * Reads and writes the small JSON file that lets a start serve on an earlier port and token.
 * Reading has three outcomes: no file named gives none, an absent file gives its path alone, and a
 * file that exists gives either an address or a note saying why it was not taken.
 */
#include "program/kept_page_address.hpp"

#include <boost/json.hpp>

#include "core/env.hpp"

namespace orivane::program {
namespace {

// Accepts 32 to 128 lowercase hex digits; a single uppercase letter rejects the token.
bool is_token(const std::string& text) {
  if (text.size() < 32 || text.size() > 128) return false;
  return text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::optional<webshell::bridge::ServeAgain> address_in(const std::string& bytes) {
  boost::system::error_code error;
  const auto value = boost::json::parse(bytes, error);
  const auto* fields = error ? nullptr : value.if_object();
  if (fields == nullptr) return std::nullopt;
  const auto* port = fields->if_contains("port");
  const auto* token = fields->if_contains("token");
  // The type is checked before the value is read: 8080 passes, while "8080" in quotes, 8080.0, 0
  // and 65536 are refused. The range also keeps the narrowing cast below lossless.
  if (port == nullptr || !port->is_int64() || port->as_int64() < 1 || port->as_int64() > 65535) return std::nullopt;
  if (token == nullptr || !token->is_string() || !is_token(std::string(token->as_string()))) return std::nullopt;
  return webshell::bridge::ServeAgain{static_cast<unsigned short>(port->as_int64()), std::string(token->as_string())};
}

}  // namespace

std::optional<KeptPageAddress> read_kept_page_address(platform::Files& files) {
  const auto named = core::env_var("PAGE_ADDRESS_FILE");
  if (!named || named->empty()) return std::nullopt;
  KeptPageAddress kept{files.from_outside(*named), std::nullopt, std::nullopt};
  if (!files.exists(kept.file)) return kept;
  auto bytes = files.read_file(kept.file);
  if (bytes) kept.address = address_in(*bytes);
  if (!kept.address) {
    kept.note = "orivane: " + *named + " holds no page address (a port and a token) to serve on again: " +
                (bytes ? std::string("it does not read") : bytes.error().message) + "; serving on a new one";
  }
  return kept;
}

core::Result<void> keep_page_address(platform::Files& files, const std::string& file, unsigned short port,
                                     const std::string& token) {
  // The port goes in unsigned, but its printed digits parse back as int64, the kind address_in
  // requires.
  const boost::json::object address{{"port", port}, {"token", token}};
  return files.write_file_atomic(file, boost::json::serialize(address) + "\n", "");
}

}  // namespace orivane::program
