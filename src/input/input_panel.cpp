#include "input/input_panel.hpp"

#include <boost/json/serialize.hpp>
#include <charconv>

#include "input/input_app.hpp"
#include "platform/typing_panel.hpp"

namespace orivane::input {
namespace {

namespace json = boost::json;
constexpr std::size_t shown_entries = 40;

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

std::optional<json::object> event_of(std::string_view path, const webshell::bridge::Target& target,
                                     std::string& reason) {
  const bool up = target.param("up") == "true";
  if (path == "/shell/input/key") {
    const auto vk = number(target.param("vk"));
    if (!vk) {
      reason = "vk is a number from 1 to 255";
      return std::nullopt;
    }
    return json::object{{"key", *vk}, {"up", up}, {"extra", number(target.param("extra")).value_or(0)}};
  }
  return json::object{{"mouse", std::string(target.param("action").value_or(""))},
                      {"up", up},
                      {"x", number(target.param("x")).value_or(0)},
                      {"y", number(target.param("y")).value_or(0)}};
}

}  // namespace

void add_input_panel(webshell::Application& app, platform::Platform& platform) {
  std::shared_ptr<platform::TypingPanel> panel = platform::make_typing_panel(platform.input);
  if (!panel) return;
  app.add_control_panel([panel](std::string_view path, bool post,
                                const webshell::bridge::Target& target) -> std::optional<webshell::ControlAnswer> {
    if (!path.starts_with("/shell/input/")) return std::nullopt;
    if (!post && path == "/shell/input/status") {
      json::object record = panel->record(shown_entries);
      record["dropped"] = dropped_signals_text();
      return webshell::ControlAnswer{200, "application/json", json::serialize(record)};
    }
    if (!post || (path != "/shell/input/key" && path != "/shell/input/mouse")) return std::nullopt;
    std::string reason;
    const auto event = event_of(path, target, reason);
    if (!event) return bad_request(reason);
    if (const auto queued = panel->queue(*event); !queued) return bad_request(queued.error().message);
    return webshell::ControlAnswer{200, "application/json", "null"};
  });
}

}  // namespace orivane::input
