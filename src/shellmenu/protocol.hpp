#pragma once
// The shell-menu host's line protocol: one compact JSON object per line each way. The main process writes a
// `Request` and reads exactly one `Response`; the host answers every request before it reads the next. The
// host reads requests strictly (an unreadable one gets an error reply), the main process reads replies
// leniently (every key optional), so either side may add keys the other ignores.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/json/json.hpp"
#include "core/result.hpp"

namespace orivane::shellmenu {

// One of the program's own entries merged into a native menu; `key` comes back when the user picks it.
struct ExtraItem {
  std::string key;
  std::string label;
  bool disabled = false;
  std::vector<ExtraItem> children;
};

// One entry of a shell menu as the host lists it.
struct ShellItem {
  std::uint32_t id = 0;
  std::string label;
  std::string hint;
  std::string verb;
  std::optional<std::string> icon;
  bool disabled = false;
  bool checked = false;
  bool separator = false;
  std::vector<ShellItem> children;
};

struct ItemsRequest {
  std::string path;
  bool extended = false;
};

// `path` and `token` name the listed menu the id belongs to: the host refuses an invoke meant for another.
struct InvokeRequest {
  std::uint32_t id = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::string path;
  std::string token;
};

struct NativeRequest {
  std::string path;
  bool extended = false;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::vector<ExtraItem> extra;
};

using Request = std::variant<ItemsRequest, InvokeRequest, NativeRequest>;

struct Response {
  bool ok = false;
  std::string error;
  std::vector<ShellItem> items;
  std::optional<std::string> extra;
  std::optional<std::string> verb;
  // Names the menu an "items" reply listed; empty in every other reply.
  std::string token;
};

// What the page is told the user picked in a native menu: an own entry's key, the shell's verb, or neither.
struct NativeMenuChoice {
  std::optional<std::string> extra;
  std::optional<std::string> verb;
};

const core::json::Record<ExtraItem>& json_record(std::type_identity<ExtraItem>);
const core::json::Record<NativeMenuChoice>& json_record(std::type_identity<NativeMenuChoice>);
const core::json::Record<ShellItem>& json_record(std::type_identity<ShellItem>);
const core::json::Record<Response>& json_record(std::type_identity<Response>);

// The array forms, as the host's replies and the page's command results carry them.
void write_menu_items(const std::vector<ShellItem>& items, std::string& out);
void write_extra_items(const std::vector<ExtraItem>& items, std::string& out);

// One line without its line feed, "op" first.
std::string write_request(const Request& request);
std::string write_response(const Response& response);

// Strict: one object, a known "op", every field of the variant present once and of its type.
core::Result<Request> parse_shell_request(std::string_view line);
// Lenient: every key optional; only a line that is not one object, or a key given twice, fails.
core::Result<Response> read_response(std::string_view line);

// The longest request line the host reads; a longer one gets an error reply.
constexpr std::size_t max_request_line = 1 << 20;

}  // namespace orivane::shellmenu
