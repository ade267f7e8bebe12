#include "input/input_panel.hpp"

#include <algorithm>
#include <boost/json/serialize.hpp>
#include <charconv>

#include "input/input_app.hpp"
#include "input/key_names.hpp"
#include "platform/typing_panel.hpp"

namespace orivane::input {
namespace {

namespace json = boost::json;
constexpr std::size_t shown_entries = 40;
// Chords are named from as far back as the world keeps, so that a modifier pressed before the shown entries counts.
constexpr std::size_t named_entries = 1000;

std::optional<std::int64_t> number(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
  return value;
}

webshell::ControlAnswer bad_request(std::string reason) {
  return {400, "text/plain; charset=utf-8", std::move(reason)};
}

// "164.down,164.up": one run of key events.
std::optional<json::array> key_steps(std::string_view steps) {
  json::array events;
  while (!steps.empty()) {
    const std::string_view step = steps.substr(0, steps.find(','));
    steps.remove_prefix(std::min(steps.size(), step.size() + 1));
    const std::size_t dot = step.find('.');
    const auto vk = number(step.substr(0, dot));
    const std::string_view edge = dot == std::string_view::npos ? "" : step.substr(dot + 1);
    if (!vk || (edge != "down" && edge != "up")) return std::nullopt;
    events.push_back(json::object{{"key", *vk}, {"up", edge == "up"}});
  }
  return events;
}

std::optional<json::array> events_of(std::string_view path, const webshell::bridge::Target& target,
                                     std::string& reason) {
  const bool up = target.param("up") == "true";
  if (path == "/shell/input/key") {
    const auto named = target.param("key");
    std::optional<std::int64_t> vk = number(target.param("vk"));
    if (named) vk = key_code_named(*named);
    if (!vk) {
      reason = named ? "no key is named '" + std::string(*named) + "': a name such as Q, 2, Left Alt, F5 or Esc"
                     : "vk is a number from 1 to 255";
      return std::nullopt;
    }
    return json::array{json::object{{"key", *vk}, {"up", up}, {"extra", number(target.param("extra")).value_or(0)}}};
  }
  if (path == "/shell/input/keys") {
    auto events = key_steps(target.param("steps").value_or(""));
    if (!events) reason = "steps are vk.down or vk.up, separated by commas";
    return events;
  }
  return json::array{json::object{{"mouse", std::string(target.param("action").value_or(""))},
                                  {"up", up},
                                  {"x", number(target.param("x")).value_or(0)},
                                  {"y", number(target.param("y")).value_or(0)}}};
}

// The name of every key code the record shows (held, delivered, sent), so that the page shows names, not numbers.
json::object key_names_of(const json::object& record) {
  json::object names;
  const auto name = [&names](const json::value& code) {
    if (!code.is_int64()) return;
    names[std::to_string(code.as_int64())] = key_display_name(static_cast<std::uint32_t>(code.as_int64()));
  };
  for (const auto& held : record.at("held").as_array()) name(held);
  for (const auto& entry : record.at("delivered").as_array()) {
    if (const auto* key = entry.is_object() ? entry.as_object().if_contains("key") : nullptr) name(*key);
  }
  for (const auto& batch : record.at("sent").as_array()) {
    for (const auto& step : batch.at("steps").as_array()) name(step.at("key"));
  }
  return names;
}

// A hook of the program itself, not of its relay or another process, is marked as the program's.
void mark_own_hooks(json::array& hooks, std::uint32_t own_process) {
  for (auto& hook : hooks) {
    auto& fields = hook.as_object();
    const auto* pid = fields.if_contains("pid");
    fields["orivane"] = pid != nullptr && pid->is_int64() && pid->as_int64() == static_cast<std::int64_t>(own_process);
  }
}

// The window in front, which decides what some keys do (the pie ignores its key over the program's own windows).
json::value foreground_of(platform::Platform& platform) {
  const auto window = platform.windows.foreground();
  if (!window) return nullptr;
  const auto info = platform.windows.info(*window);
  if (!info) return nullptr;
  return json::object{{"title", info->title},
                      {"class", info->class_name},
                      {"orivane", info->process_id == platform.processes.own_process_id()}};
}

}  // namespace

void add_input_panel(webshell::Application& app, platform::Platform& platform) {
  std::shared_ptr<platform::TypingPanel> panel = platform::make_typing_panel(platform.input);
  if (!panel) {
    // "No panel here" as an answer, not a missing page: the control page asks every second, and a browser
    // logs each 404 as an error.
    app.add_control_panel([](std::string_view path, bool post,
                             const webshell::bridge::Target&) -> std::optional<webshell::ControlAnswer> {
      if (post || path != "/shell/input/status") return std::nullopt;
      return webshell::ControlAnswer{204, "text/plain", ""};
    });
    return;
  }
  app.add_control_panel(
      [panel, &platform](std::string_view path, bool post,
                         const webshell::bridge::Target& target) -> std::optional<webshell::ControlAnswer> {
        if (!path.starts_with("/shell/input/")) return std::nullopt;
        if (!post && path == "/shell/input/status") {
          json::object record = panel->record(named_entries);
          auto& delivered = record.at("delivered").as_array();
          name_chords(delivered);
          if (delivered.size() > shown_entries) {
            delivered.erase(delivered.begin(), delivered.end() - static_cast<std::ptrdiff_t>(shown_entries));
          }
          auto& sent = record.at("sent").as_array();
          if (sent.size() > shown_entries) {
            sent.erase(sent.begin(), sent.end() - static_cast<std::ptrdiff_t>(shown_entries));
          }
          record["names"] = key_names_of(record);
          mark_own_hooks(record.at("hooks").as_array(), platform.processes.own_process_id());
          record["foreground"] = foreground_of(platform);
          record["dropped"] = dropped_signals_text();
          return webshell::ControlAnswer{200, "application/json", json::serialize(record)};
        }
        if (!post || (path != "/shell/input/key" && path != "/shell/input/keys" && path != "/shell/input/mouse")) {
          return std::nullopt;
        }
        std::string reason;
        const auto events = events_of(path, target, reason);
        if (!events) return bad_request(reason);
        if (const auto queued = panel->queue(*events); !queued) return bad_request(queued.error().message);
        return webshell::ControlAnswer{200, "application/json", "null"};
      });
}

}  // namespace orivane::input
