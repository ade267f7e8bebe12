// The page bridge's plain HTTP routes: the page bundle, the local-file scheme and the control page.
#include <boost/beast/http.hpp>
#include <boost/json/serialize.hpp>
#include <fstream>
#include <sstream>

#include "webshell/app.hpp"
#include "webshell/control_page.hpp"
#include "webshell/page_files.hpp"

namespace orivane::webshell {
namespace http = boost::beast::http;
namespace json = boost::json;

namespace {

constexpr std::string_view plain_text = "text/plain; charset=utf-8";

bridge::Response json_response(const bridge::Request& request, const json::value& body) {
  return bridge::text_response(request, 200, "application/json", json::serialize(body));
}

json::object webview_status(const WebViewState& view) {
  return {{"visible", view.visible},
          {"suspended", view.suspended},
          {"memoryTarget", view.memory_target == MemoryTarget::low ? "low" : "normal"},
          {"resumes", view.resumes},
          {"suspends", view.suspends}};
}

std::string_view mime_of(const std::filesystem::path& path) {
  const std::string ext = path.extension().string();
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".webp") return "image/webp";
  if (ext == ".gif") return "image/gif";
  if (ext == ".svg") return "image/svg+xml";
  if (ext == ".ico") return "image/x-icon";
  if (ext == ".bmp") return "image/bmp";
  return "application/octet-stream";
}

std::optional<PointerButton> button_named(std::string_view name) {
  if (name == "left") return PointerButton::left;
  if (name == "right") return PointerButton::right;
  if (name == "middle") return PointerButton::middle;
  return std::nullopt;
}

}  // namespace

bridge::Response Application::route(const bridge::Request& request, const bridge::Target& target) {
  const bool read_only = request.method() == http::verb::get || request.method() == http::verb::head;
  if (target.path.starts_with("/shell/")) return route_control(request, target);
  if (!read_only) return bridge::text_response(request, 405, plain_text, "method not allowed");
  if (target.path == "/local") return route_local_file(request, target);
  auto page = page_file_response(request, target.path);
  if (!page) return bridge::text_response(request, 404, plain_text, "not found");
  if (target.path == "/index.html") {
    // The page's scripts, styles and images carry no token of their own: the cookie carries it for them.
    const auto& policy = m_server.policy();
    page->set(http::field::set_cookie,
              policy.cookie_name() + "=" + policy.token + "; Path=/; HttpOnly; SameSite=Strict");
  }
  return std::move(*page);
}

bridge::Response Application::route_local_file(const bridge::Request& request, const bridge::Target& target) {
  const auto path = target.param("path");
  if (!path) return bridge::text_response(request, 400, plain_text, "missing path");
  std::string host_path(*path);
  if (m_options.local_path_to_host) {
    // The translation normalises the path, so a ".." step is refused before it.
    if (has_parent_step_text(*path))
      return bridge::text_response(request, 403, plain_text, "outside the allowed folders");
    auto translated = m_options.local_path_to_host(*path);
    if (!translated) return bridge::text_response(request, 404, plain_text, "no such file");
    host_path = std::move(*translated);
  }
  const auto resolved = m_local_files.resolve(host_path);
  if (!resolved) return bridge::text_response(request, resolved.error().code, plain_text, resolved.error().message);
  std::ifstream file(*resolved, std::ios::binary);
  std::ostringstream body;
  body << file.rdbuf();
  if (!file) return bridge::text_response(request, 404, plain_text, "no such file");
  return bridge::text_response(request, 200, mime_of(*resolved), std::move(body).str());
}

bridge::Response Application::route_control(const bridge::Request& request, const bridge::Target& target) {
  const bool post = request.method() == http::verb::post;
  if (target.path == "/shell/" && !post)
    return bridge::text_response(request, 200, "text/html; charset=utf-8", std::string(control_page_html()));
  if (target.path == "/shell/status" && !post) {
    json::array windows;
    for (const auto& window : m_windows.list()) {
      windows.push_back(json::object{{"label", window.options.label()},
                                     {"address", page_address(window.options.label())},
                                     {"title", window.options.title()},
                                     {"visible", window.visible},
                                     {"focused", window.focused},
                                     {"minimised", window.minimised},
                                     {"alwaysOnTop", window.always_on_top},
                                     {"webview", webview_status(window.webview)},
                                     {"browserArguments", window.options.browser_arguments()}});
    }
    json::value tray = nullptr;
    if (const auto icon = m_notify_icon.icon()) {
      json::array menu;
      for (const auto& item : icon->menu) menu.push_back(json::object{{"id", item.id}, {"text", item.text}});
      tray = json::object{{"id", icon->id}, {"tooltip", icon->tooltip}, {"menu", std::move(menu)}};
    }
    json::array dialogs;
    for (const auto& dialog : m_dialogs.pending()) {
      dialogs.push_back(json::object{{"id", dialog.id},
                                     {"kind", dialog_kind_name(dialog.request.kind)},
                                     {"title", dialog.request.title},
                                     {"text", dialog.request.text}});
    }
    return json_response(request, json::object{{"windows", std::move(windows)},
                                               {"tray", std::move(tray)},
                                               {"dialogs", std::move(dialogs)},
                                               {"autostart", m_autostart.is_enabled()}});
  }
  if (!post) return route_control_panels(request, target, post);
  if (target.path == "/shell/tray/menu") {
    const auto id = target.param("id");
    if (!id) return bridge::text_response(request, 400, plain_text, "missing id");
    m_notify_icon.choose_menu_item(std::string(*id));
    return json_response(request, nullptr);
  }
  if (target.path == "/shell/tray/icon") {
    const auto button = button_named(target.param("button").value_or(""));
    if (!button) return bridge::text_response(request, 400, plain_text, "button is left, right or middle");
    m_notify_icon.click_icon({*button, ButtonState::down});
    m_notify_icon.click_icon({*button, ButtonState::up});
    return json_response(request, nullptr);
  }
  if (target.path == "/shell/dialogs/answer") {
    std::uint64_t id = 0;
    const std::string id_text(target.param("id").value_or(""));
    std::istringstream(id_text) >> id;
    const bool accepted = target.param("accepted") == "true";
    if (!m_dialogs.answer(id, {accepted, std::string(target.param("path").value_or(""))})) {
      return bridge::text_response(request, 404, plain_text, "no open dialog with that id");
    }
    return json_response(request, nullptr);
  }
  if (target.path == "/shell/autostart") {
    if (const auto fails = target.param("queryFails")) {
      m_autostart.set_query_fails(*fails == "true");
      return json_response(request, nullptr);
    }
    if (target.param("on") == "true") {
      m_autostart.enable();
    } else {
      m_autostart.disable();
    }
    return json_response(request, nullptr);
  }
  return route_control_panels(request, target, post);
}

void Application::add_control_panel(ControlPanel panel) {
  std::lock_guard guard(m_panels_lock);
  m_control_panels.push_back(std::move(panel));
}

bridge::Response Application::route_control_panels(const bridge::Request& request, const bridge::Target& target,
                                                   bool post) {
  std::vector<ControlPanel> panels;
  {
    std::lock_guard guard(m_panels_lock);
    panels = m_control_panels;
  }
  for (const auto& panel : panels) {
    if (auto answer = panel(target.path, post, target)) {
      return bridge::text_response(request, answer->status, answer->content_type, std::move(answer->body));
    }
  }
  return bridge::text_response(request, 404, plain_text, "not found");
}

}  // namespace orivane::webshell
