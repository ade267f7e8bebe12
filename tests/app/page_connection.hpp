#pragma once
// One page's lasting bridge connection to a running program: calls with arguments, and the events it hears
// in between, kept in order.

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/json.hpp>
#include <chrono>
#include <string>
#include <vector>

namespace orivane::testing_support {

class PageConnection {
 public:
  PageConnection(unsigned short port, const std::string& token, const std::string& label) : m_socket(m_io) {
    const std::string host = "127.0.0.1:" + std::to_string(port);
    boost::beast::get_lowest_layer(m_socket).connect({boost::asio::ip::make_address("127.0.0.1"), port});
    m_socket.set_option(boost::beast::websocket::stream_base::decorator(
        [origin = "http://" + host](boost::beast::websocket::request_type& request) {
          request.set("Origin", origin);
        }));
    m_socket.handshake(host, "/bridge?label=" + label + "&token=" + token);
  }

  // The reply to the call; events that come first are kept.
  boost::json::object call(const std::string& command, boost::json::object args = {}) {
    const int id = ++m_next_id;
    m_socket.write(boost::asio::buffer(boost::json::serialize(
        boost::json::object{{"kind", "invoke"}, {"id", id}, {"command", command}, {"args", std::move(args)}})));
    while (true) {
      auto message = next();
      if (message["kind"] == "reply" && message["id"] == id) return message;
      if (message["kind"] == "event") m_events.push_back(std::move(message));
    }
  }

  // The payload of the first event of that name heard so far or within 20 s, taken out of the list.
  boost::json::value take_event(const std::string& name) {
    for (;;) {
      for (auto it = m_events.begin(); it != m_events.end(); ++it) {
        if ((*it)["event"] == boost::json::string_view(name)) {
          auto payload = (*it)["payload"];
          m_events.erase(it);
          return payload;
        }
      }
      auto message = next();
      if (message["kind"] == "event") m_events.push_back(std::move(message));
    }
  }

 private:
  boost::json::object next() {
    boost::beast::get_lowest_layer(m_socket).expires_after(std::chrono::seconds(20));
    boost::beast::flat_buffer buffer;
    m_socket.read(buffer);
    return boost::json::parse(boost::beast::buffers_to_string(buffer.data())).as_object();
  }

  boost::asio::io_context m_io;
  boost::beast::websocket::stream<boost::beast::tcp_stream> m_socket;
  std::vector<boost::json::object> m_events;
  int m_next_id = 0;
};

}  // namespace orivane::testing_support
