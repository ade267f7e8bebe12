/*
 * Answers the page's shell-menu commands by passing them to the host client. Listing a menu
 * resolves the target, asks the host and then stores the labels and, per window, the path and
 * token of the menu. A later invoke from the same window sends that path and token back with the
 * id, so it relies on a listing made before it. The native menu takes its target from its own
 * arguments and leaves the stored listing alone. Both stores are shared between commands and lock
 * themselves.
 */
#include "shellmenu/shell_menu_commands.hpp"

#include <algorithm>

#include "core/json/json.hpp"

namespace orivane::shellmenu {
namespace {

using commands::CommandCall;
using commands::CommandOutcome;

// No verb becomes JSON null, which the page can tell from an empty string.
boost::json::value optional_text(const std::optional<std::string>& text) {
  return text ? boost::json::value(*text) : boost::json::value(nullptr);
}

CommandOutcome list_items(const ShellMenuContext& context, CommandCall& call) {
  auto path = context.target_path(call.args.optional_text("itemId"), call.args.optional_text("pinId"));
  if (!path) return path.error();
  auto reply = context.client->request(ItemsRequest{*path, call.args.boolean("extended")}, items_timeout);
  if (!reply) return reply.error();
  context.seen->note(reply->items);
  // Reached only after a successful request, so a failed listing leaves the window's previous menu
  // in place.
  context.listed->remember(call.window_label, {*path, reply->token});
  return core::json::write_value(reply->items);
}

CommandOutcome invoke_item(const ShellMenuContext& context, CommandCall& call) {
  const auto point = context.screen_point(call.window_label, call.args.number("x"), call.args.number("y"));
  // A window that has listed nothing yet gets an empty path and token, and these are sent as they
  // are.
  const auto listed = context.listed->last(call.window_label);
  auto reply = context.client->request(
      InvokeRequest{call.args.unsigned_integer("id"), point.x, point.y, listed.path, listed.token}, invoke_timeout);
  if (!reply) return reply.error();
  return optional_text(reply->verb);
}

CommandOutcome show_native(const ShellMenuContext& context, CommandCall& call) {
  auto path = context.target_path(call.args.optional_text("itemId"), call.args.optional_text("pinId"));
  if (!path) return path.error();
  auto extra = core::json::read_value<std::vector<ExtraItem>>(call.args.json("extra"));
  if (!extra) return extra.error();
  const auto point = context.screen_point(call.window_label, call.args.number("x"), call.args.number("y"));
  auto reply = context.client->request(
      NativeRequest{*path, call.args.boolean("extended"), point.x, point.y, std::move(*extra)}, native_timeout);
  if (!reply) return reply.error();
  return core::json::write_value(NativeMenuChoice{reply->extra, reply->verb});
}

}  // namespace

void SeenMenuLabels::note(const std::vector<ShellItem>& items) {
  std::lock_guard guard(m_lock);
  for (const auto& item : items) {
    // Children are not visited. Once 200 labels are held, further ones are ignored and none is
    // pushed out.
    if (item.separator || item.label.empty() || m_labels.size() >= limit) continue;
    // The comparison is exact, so "Open" and "open" count as two labels.
    if (std::find(m_labels.begin(), m_labels.end(), item.label) == m_labels.end()) m_labels.push_back(item.label);
  }
}

std::vector<std::string> SeenMenuLabels::copy() {
  std::lock_guard guard(m_lock);
  // Hands out a copy, so the caller can walk the labels without holding the lock.
  return m_labels;
}

void ListedMenus::remember(const std::string& window, Listed listed) {
  std::lock_guard guard(m_lock);
  m_by_window[window] = std::move(listed);
}

ListedMenus::Listed ListedMenus::last(const std::string& window) {
  std::lock_guard guard(m_lock);
  const auto found = m_by_window.find(window);
  return found == m_by_window.end() ? Listed{} : found->second;
}

core::Result<void> register_shell_menu_commands(commands::CommandTable& table, ShellMenuContext context) {
  // One context lives as long as any handler that holds it. It is const, but the client and the
  // stores behind its pointers can still change.
  const auto shared = std::make_shared<const ShellMenuContext>(std::move(context));
  table.add_record_reader("ExtraItem", [](const boost::json::value& value) -> core::Result<boost::json::value> {
    // Reads the value only to check its shape and passes the original on; `show_native` does the
    // real reading.
    auto read = core::json::read_value<ExtraItem>(value);
    if (!read) return read.error();
    return value;
  });
  // All four are added before the loop looks at the first result, so one failure does not keep the
  // others from being tried. The first error in this order is returned.
  for (auto added : {table.add("shell_menu_items", [shared](CommandCall& call) { return list_items(*shared, call); }),
                     table.add("shell_menu_invoke", [shared](CommandCall& call) { return invoke_item(*shared, call); }),
                     table.add("shell_menu_native", [shared](CommandCall& call) { return show_native(*shared, call); }),
                     table.add("shell_menu_seen", [shared](CommandCall&) -> CommandOutcome {
                       boost::json::array labels;
                       for (auto& label : shared->seen->copy()) labels.emplace_back(std::move(label));
                       return boost::json::value(std::move(labels));
                     })}) {
    if (!added) return added.error();
  }
  return core::ok();
}

}  // namespace orivane::shellmenu
