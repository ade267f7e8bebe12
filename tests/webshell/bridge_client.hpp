#pragma once
// A live shell on its own main-loop thread, and small Beast clients that talk to its page bridge.

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/json/parse.hpp>
#include <future>
#include <optional>
#include <thread>

#include "webshell/app.hpp"

namespace orivane::test {

namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

class LiveShell {
 public:
  explicit LiveShell(webshell::ShellOptions options = {}) : m_app(with_quiet_announce(std::move(options))) {
    if (!m_app.start()) throw std::runtime_error("page bridge did not start");
    m_thread = std::thread([this] { m_app.run({}); });
  }
  ~LiveShell() {
    m_app.exit(0);
    m_thread.join();
  }
  webshell::Application& app() { return m_app; }
  unsigned short port() const { return m_app.bridge_policy().port; }
  const std::string& token() const { return m_app.bridge_policy().token; }
  std::string origin() const { return m_app.bridge_policy().origin(); }

  // Creates a window and waits until the main loop has made it.
  void open_window(const std::string& label) {
    std::promise<void> made;
    m_app.windows().create(webshell::WindowOptions(label), [&made](core::Result<void>) { made.set_value(); });
    made.get_future().wait();
  }

 private:
  static webshell::ShellOptions with_quiet_announce(webshell::ShellOptions options) {
    options.announce = [](std::string_view) {};
    return options;
  }
  webshell::Application m_app;
  std::thread m_thread;
};

// A page's socket: connects as the page of a label, sends messages and reads what the shell sends it.
class PageSocket {
 public:
  PageSocket(LiveShell& shell, const std::string& label, const std::string& origin) : m_socket(m_io) {
    boost::beast::get_lowest_layer(m_socket).connect(
        tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), shell.port()));
    m_socket.set_option(websocket::stream_base::decorator(
        [origin](websocket::request_type& request) { request.set(http::field::origin, origin); }));
    m_socket.handshake("127.0.0.1:" + std::to_string(shell.port()),
                       "/bridge?label=" + label + "&token=" + shell.token());
  }
  // Sends one message and reads the next.
  boost::json::value exchange(const std::string& message) {
    send(message);
    return read();
  }
  void send(const std::string& message) {
    m_socket.text(true);
    m_socket.write(boost::asio::buffer(message));
  }
  // Waits for the next message; a generous deadline turns a message that never comes into a failure.
  boost::json::value read() { return boost::json::parse(read_text()); }
  std::string read_text() {
    boost::beast::flat_buffer buffer;
    std::optional<boost::system::error_code> result;
    m_socket.async_read(buffer, [&result](boost::system::error_code error, std::size_t) { result = error; });
    m_io.restart();
    m_io.run_for(std::chrono::seconds(60));
    if (!result) {
      // Closed, not cancelled: a cancelled websocket read may go on waiting, and the test with it.
      boost::beast::get_lowest_layer(m_socket).close();
      m_io.restart();
      m_io.run();
      throw std::runtime_error("no message within a minute");
    }
    if (*result) throw boost::system::system_error(*result);
    return boost::beast::buffers_to_string(buffer.data());
  }
  // The code of the close the shell sent, once a read ended on it.
  int close_code() const { return static_cast<int>(m_socket.reason().code); }
  // Reads until the shell ends the connection; the messages read.
  std::size_t read_until_closed() {
    std::size_t count = 0;
    try {
      for (;;) {
        read_text();
        ++count;
      }
    } catch (const boost::system::system_error&) {
      return count;
    }
  }

 private:
  boost::asio::io_context m_io;
  websocket::stream<boost::beast::tcp_stream> m_socket;
};

inline http::response<http::string_body> http_get(unsigned short port, const std::string& target,
                                                  const std::vector<std::pair<std::string, std::string>>& headers,
                                                  http::verb method = http::verb::get, std::string body = {}) {
  boost::asio::io_context io;
  boost::beast::tcp_stream stream(io);
  stream.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
  http::request<http::string_body> request{method, target, 11};
  for (const auto& [name, value] : headers) request.set(name, value);
  request.body() = std::move(body);
  request.prepare_payload();
  http::write(stream, request);
  boost::beast::flat_buffer buffer;
  http::response<http::string_body> response;
  http::read(stream, buffer, response);
  return response;
}

}  // namespace orivane::test
