/*
 * Turns requests and replies into compact JSON lines and back. Each type has a `json_record`
 * overload that ties its keys to its members, and the JSON reader and writer work from these
 * tables. Requests are written through one small line struct per variant, which puts "op" in
 * front, but are read through a single struct holding the fields of all variants, from which
 * `parse_shell_request` builds the right one. Replies use the same `Response` table in both
 * directions. A new field therefore has to be added to the line struct, to `RequestFields` and to
 * the parser's branch together.
 */
#include "shellmenu/protocol.hpp"

namespace orivane::shellmenu {
namespace {

namespace json = core::json;

// Every field a request of any variant may carry, each optional, so that reading finds duplicates, types and
// ranges in one pass and the variant's own rules decide what must be there.
struct RequestFields {
  // An empty optional means that the key was not given, which is how the parser tells a missing
  // `extended` from false, or a missing `x` from 0.
  std::optional<std::string> op;
  std::optional<std::string> path;
  std::optional<bool> extended;
  std::optional<std::uint32_t> id;
  std::optional<std::int32_t> x;
  std::optional<std::int32_t> y;
  std::optional<std::vector<ExtraItem>> extra;
  std::optional<std::string> token;
};

// The unnamed argument only selects the overload by type. The table is built on the first call and
// lives until the process ends, so returning a reference is fine.
const json::Record<RequestFields>& json_record(std::type_identity<RequestFields>) {
  using F = RequestFields;
  static const json::Record<F> record{"Request",
                                      {{"op", &F::op},
                                       {"path", &F::path},
                                       {"extended", &F::extended},
                                       {"id", &F::id},
                                       {"x", &F::x},
                                       {"y", &F::y},
                                       {"extra", &F::extra},
                                       {"token", &F::token}}};
  return record;
}

// The written forms: "op" first, then the variant's fields in protocol order.
struct ItemsLine {
  std::string op = "items";
  std::string path;
  bool extended = false;
};
const json::Record<ItemsLine>& json_record(std::type_identity<ItemsLine>) {
  using F = ItemsLine;
  static const json::Record<F> record{"Items", {{"op", &F::op}, {"path", &F::path}, {"extended", &F::extended}}};
  return record;
}

// `write_request` fills this by position, so the order of the members counts. `x` and `y` share a
// type, and swapping them here would still compile and send a mirrored point.
struct InvokeLine {
  std::string op = "invoke";
  std::uint32_t id = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::string path;
  std::string token;
};
const json::Record<InvokeLine>& json_record(std::type_identity<InvokeLine>) {
  using F = InvokeLine;
  static const json::Record<F> record{
      "Invoke", {{"op", &F::op}, {"id", &F::id}, {"x", &F::x}, {"y", &F::y}, {"path", &F::path}, {"token", &F::token}}};
  return record;
}

struct NativeLine {
  std::string op = "native";
  std::string path;
  bool extended = false;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::vector<ExtraItem> extra;
};
const json::Record<NativeLine>& json_record(std::type_identity<NativeLine>) {
  using F = NativeLine;
  static const json::Record<F> record{"Native",
                                      {{"op", &F::op},
                                       {"path", &F::path},
                                       {"extended", &F::extended},
                                       {"x", &F::x},
                                       {"y", &F::y},
                                       {"extra", &F::extra}}};
  return record;
}

// For "id" the text reads: missing field `id`.
core::Error missing(std::string_view field) { return core::user_error("missing field `" + std::string(field) + "`"); }

// Only an object is a message; the record reader alone would also take an array by position.
bool holds_object(std::string_view line) {
  // Skips the four whitespace characters JSON allows. An empty or blank line has no first
  // character and is refused; what follows the brace is left to the reader.
  const auto start = line.find_first_not_of(" \t\r\n");
  return start != std::string_view::npos && line[start] == '{';
}

}  // namespace

const json::Record<ExtraItem>& json_record(std::type_identity<ExtraItem>) {
  using F = ExtraItem;
  static const json::Record<F> record{
      "ExtraItem", {{"key", &F::key}, {"label", &F::label}, {"disabled", &F::disabled}, {"children", &F::children}}};
  return record;
}

const json::Record<ShellItem>& json_record(std::type_identity<ShellItem>) {
  using F = ShellItem;
  // The page gets its entries through this same table when the listing command returns them, so
  // renaming a key changes the command's result as well as the host's line.
  static const json::Record<F> record{"ShellItem",
                                      {{"id", &F::id},
                                       {"label", &F::label},
                                       {"hint", &F::hint},
                                       {"verb", &F::verb},
                                       {"icon", &F::icon},
                                       {"disabled", &F::disabled},
                                       {"checked", &F::checked},
                                       {"separator", &F::separator},
                                       {"children", &F::children}}};
  return record;
}

// Not a line of the host protocol: the native command builds it from a `Response` and returns it
// to the page.
const json::Record<NativeMenuChoice>& json_record(std::type_identity<NativeMenuChoice>) {
  static const json::Record<NativeMenuChoice> record{
      "NativeMenuChoice", {{"extra", &NativeMenuChoice::extra}, {"verb", &NativeMenuChoice::verb}}};
  return record;
}

const json::Record<Response>& json_record(std::type_identity<Response>) {
  using F = Response;
  static const json::Record<F> record{"Response",
                                      {{"ok", &F::ok},
                                       {"error", &F::error},
                                       {"items", &F::items},
                                       {"extra", &F::extra},
                                       {"verb", &F::verb},
                                       {"token", &F::token}}};
  return record;
}

// Appends to `out` and leaves what it already holds, so a caller can write the array into a longer
// text.
void write_menu_items(const std::vector<ShellItem>& items, std::string& out) {
  out += json::write_text(items, json::Layout::compact);
}

void write_extra_items(const std::vector<ExtraItem>& items, std::string& out) {
  out += json::write_text(items, json::Layout::compact);
}

std::string write_request(const Request& request) {
  // `std::visit` needs a call operator for each alternative, so a new request type fails to
  // compile until it is handled here. The parser's chain of `op` tests gives no such help and has
  // to be extended by hand.
  struct Visitor {
    std::string operator()(const ItemsRequest& r) const {
      return json::write_text(ItemsLine{"items", r.path, r.extended}, json::Layout::compact);
    }
    std::string operator()(const InvokeRequest& r) const {
      return json::write_text(InvokeLine{"invoke", r.id, r.x, r.y, r.path, r.token}, json::Layout::compact);
    }
    std::string operator()(const NativeRequest& r) const {
      return json::write_text(NativeLine{"native", r.path, r.extended, r.x, r.y, r.extra}, json::Layout::compact);
    }
  };
  return std::visit(Visitor{}, request);
}

std::string write_response(const Response& response) { return json::write_text(response, json::Layout::compact); }

core::Result<Request> parse_shell_request(std::string_view line) {
  // Measured before any parsing, so an overlong line costs no JSON work. A line of exactly 1048576
  // bytes is still accepted.
  if (line.size() > max_request_line) return core::user_error("request line too long");
  if (!holds_object(line)) return core::user_error("expected a JSON object");
  auto read = json::read_text<RequestFields>(line);
  if (!read) return read.error();
  const RequestFields& f = *read;
  // From here on the first missing field in protocol order is the one reported: an "items" request
  // with neither `path` nor `extended` names `path`.
  if (!f.op) return missing("op");
  if (*f.op == "items") {
    if (!f.path) return missing("path");
    if (!f.extended) return missing("extended");
    return Request{ItemsRequest{*f.path, *f.extended}};
  }
  if (*f.op == "invoke") {
    if (!f.id) return missing("id");
    if (!f.x) return missing("x");
    if (!f.y) return missing("y");
    // The two fields that name the listed menu may be absent and then become empty strings; the id
    // and the point may not. Comparing them with the menu that was listed is not done here.
    return Request{InvokeRequest{*f.id, *f.x, *f.y, f.path.value_or(""), f.token.value_or("")}};
  }
  if (*f.op == "native") {
    if (!f.path) return missing("path");
    if (!f.extended) return missing("extended");
    if (!f.x) return missing("x");
    if (!f.y) return missing("y");
    if (!f.extra) return missing("extra");
    return Request{NativeRequest{*f.path, *f.extended, *f.x, *f.y, *f.extra}};
  }
  // Lists the accepted words by hand, so it has to grow with the tests above.
  return core::user_error("unknown variant `" + *f.op + "`, expected one of `items`, `invoke`, `native`");
}

// Has no length limit, unlike requests, since a listing with many entries can be long. An object
// without keys reads as `ok` false with an empty error, because absent keys keep their defaults.
core::Result<Response> read_response(std::string_view line) {
  if (!holds_object(line)) return core::user_error("expected a JSON object");
  return json::read_text<Response>(line);
}

}  // namespace orivane::shellmenu
