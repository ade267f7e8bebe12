#pragma once
// The desktop application's window layer on a simulated world, with its shell's main loop running on a thread
// (the collection waits for its page window like the real program), the one timer service on a ManualClock,
// and a page connected over the bridge as a label, to hear the events the pages get.

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/json.hpp>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/manual_clock.hpp"
#include "core/timer.hpp"
#include "overlay/overlay_windows.hpp"
#include "state/desktop.hpp"
#include "support/sim_world.hpp"
#include "webshell/app.hpp"

namespace orivane::testing {

namespace json = boost::json;

inline json::object monitor_record(std::string device, std::vector<int> rect, std::vector<int> work, int dpi,
                                   bool primary = false) {
  return {{"device", std::move(device)},
          {"rect", json::value_from(rect)},
          {"work", json::value_from(work)},
          {"dpi", dpi},
          {"primary", primary}};
}

struct LayerFixture {
  explicit LayerFixture(bool test_mode = true) : state("C:\\data", config::default_config(), test_mode, clock) {
    if (!app.start()) throw std::runtime_error("page bridge did not start");
    loop = std::thread([this] {
      app.run([](webshell::Application&, const webshell::RunEvent& event) {
        return event.code ? webshell::ExitDecision::proceed : webshell::ExitDecision::prevent;
      });
    });
  }
  ~LayerFixture() {
    state.timers.stop();
    app.exit(0);
    loop.join();
  }

  // Waits until the main loop has carried out everything queued before this call.
  void settle() {
    std::promise<void> done;
    app.on_main_loop([&done] { done.set_value(); });
    done.get_future().wait();
  }

  void set_monitors(json::array monitors) {
    world.edit([&](json::object& s) { s["monitors"] = std::move(monitors); });
    overlay::apply_overlay_windows(desktop);
    settle();
  }

  json::object native(std::string_view label) {
    const auto handle = overlay::native_window(state, label);
    if (!handle) return {};
    const auto now = world.state();
    for (const auto& window : now.at("windows").as_array()) {
      if (window.at("handle").to_number<std::uint64_t>() == handle->value) return window.as_object();
    }
    return {};
  }
  std::uint32_t ex_style(std::string_view label) { return native(label).at("ex_style").to_number<std::uint32_t>(); }

  // A window of another program, put on top of the z-order.
  platform::WindowHandle other_window(std::string class_name, std::vector<int> rect, std::int64_t pid = 7777) {
    static std::uint64_t next = 0x90000;
    const platform::WindowHandle handle{next += 0x10};
    world.edit([&](json::object& s) {
      auto& windows = s["windows"].as_array();
      windows.insert(windows.begin(), json::object{{"handle", handle.value},
                                                   {"parent", 0},
                                                   {"owner", 0},
                                                   {"class", std::move(class_name)},
                                                   {"title", ""},
                                                   {"pid", pid},
                                                   {"rect", json::value_from(rect)},
                                                   {"visible", true},
                                                   {"style", 0x90000000},
                                                   {"ex_style", 0},
                                                   {"region", nullptr},
                                                   {"props", json::object{}},
                                                   {"hung", false}});
    });
    return handle;
  }

  SimWorld world;
  core::ManualClock clock;
  state::AppState state;
  webshell::Application app{{.announce = [](std::string_view) {}}};
  state::Desktop desktop{app, state, world.platform()};
  std::thread loop;
};

// A page connected as one label: it hears every event sent to it.
class PageEars {
 public:
  PageEars(webshell::Application& app, const std::string& label) : m_socket(m_io) {
    const auto& policy = app.bridge_policy();
    const std::string host = "127.0.0.1:" + std::to_string(policy.port);
    boost::beast::get_lowest_layer(m_socket).connect(
        {boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(policy.port)});
    m_socket.set_option(boost::beast::websocket::stream_base::decorator(
        [origin = policy.origin()](boost::beast::websocket::request_type& request) { request.set("Origin", origin); }));
    m_socket.handshake(host, "/bridge?label=" + label + "&token=" + policy.token);
    // The answer to a call comes once the bridge has taken the socket as the label's page.
    m_socket.write(boost::asio::buffer(
        json::serialize(json::object{{"kind", "invoke"}, {"id", 0}, {"command", "no_such_command"}})));
    boost::beast::flat_buffer buffer;
    m_socket.read(buffer);
  }

  // Calls an operation or command as this page and returns the reply message.
  json::object invoke(const std::string& command) {
    m_socket.write(boost::asio::buffer(
        json::serialize(json::object{{"kind", "invoke"}, {"id", ++m_next_id}, {"command", command}})));
    boost::beast::get_lowest_layer(m_socket).expires_after(std::chrono::seconds(20));
    while (true) {
      boost::beast::flat_buffer buffer;
      m_socket.read(buffer);
      auto message = json::parse(boost::beast::buffers_to_string(buffer.data())).as_object();
      if (message["kind"] == "reply" && message["id"] == m_next_id) return message;
    }
  }

  // The events heard until `marker` (which the test sends after what it wants to see), by name.
  std::vector<std::pair<std::string, json::value>> events_until(const std::string& marker) {
    std::vector<std::pair<std::string, json::value>> heard;
    boost::beast::get_lowest_layer(m_socket).expires_after(std::chrono::seconds(20));
    while (true) {
      boost::beast::flat_buffer buffer;
      m_socket.read(buffer);
      auto message = json::parse(boost::beast::buffers_to_string(buffer.data())).as_object();
      if (message["kind"] != "event") continue;
      std::string name(message["event"].as_string());
      if (name == marker) return heard;
      heard.emplace_back(std::move(name), message["payload"]);
    }
  }

 private:
  boost::asio::io_context m_io;
  boost::beast::websocket::stream<boost::beast::tcp_stream> m_socket;
  std::int64_t m_next_id = 0;
};

}  // namespace orivane::testing
