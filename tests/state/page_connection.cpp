/*
 * Speaks to the page bridge over one WebSocket, blocking the caller until a message arrives or a
 * deadline passes. Replies and events share the stream, so call() sets aside the events it meets
 * and take_event() searches those before it reads on. Replies met by take_event() are dropped,
 * which costs nothing while call() waits for its own.
 */
#include "page_connection.hpp"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <vector>

#include "support/eventually.hpp"

namespace orivane::testing_support {

struct PageConnection::Socket {
  boost::asio::io_context io;
  boost::beast::websocket::stream<boost::beast::tcp_stream> stream{io};
  std::vector<boost::json::object> events;
  int next_id = 0;

  // The deadline starts anew with each message, so a loop over next() is bounded per message and
  // not as a whole.
  boost::json::object next() { return next_by(std::chrono::steady_clock::now() + generous_deadline); }

  // The next message, before `deadline`, or a timeout error. Read asynchronously: a stream's deadline bounds only
  // its asynchronous operations.
  boost::json::object next_by(std::chrono::steady_clock::time_point deadline) {
    boost::beast::get_lowest_layer(stream).expires_at(deadline);
    boost::beast::flat_buffer buffer;
    boost::beast::error_code failure;
    stream.async_read(buffer, [&failure](boost::beast::error_code error, std::size_t) { failure = error; });
    // An io_context that has run out of work stays stopped; without the restart, the second read's
    // run() would return at once with nothing read.
    io.restart();
    io.run();
    if (failure) throw boost::system::system_error(failure, "no message from the program");
    return boost::json::parse(boost::beast::buffers_to_string(buffer.data())).as_object();
  }
};

PageConnection::PageConnection(unsigned short port, const std::string& token, const std::string& label)
    : m_socket(std::make_unique<Socket>()) {
  const std::string host = "127.0.0.1:" + std::to_string(port);
  auto& stream = m_socket->stream;
  boost::beast::get_lowest_layer(stream).connect({boost::asio::ip::make_address("127.0.0.1"), port});
  // Set before the handshake, because the decorator changes the upgrade request that handshake()
  // sends.
  stream.set_option(boost::beast::websocket::stream_base::decorator(
      [origin = "http://" + host](boost::beast::websocket::request_type& request) { request.set("Origin", origin); }));
  stream.handshake(host, "/bridge?label=" + label + "&token=" + token);
}

// Defined here, where Socket is complete, as the unique_ptr needs for deleting it.
PageConnection::~PageConnection() = default;

boost::json::object PageConnection::call(const std::string& command, boost::json::object args) {
  const int id = ++m_socket->next_id;
  m_socket->stream.write(boost::asio::buffer(boost::json::serialize(
      boost::json::object{{"kind", "invoke"}, {"id", id}, {"command", command}, {"args", std::move(args)}})));
  while (true) {
    auto message = m_socket->next();
    if (message["kind"] == "reply" && message["id"] == id) return message;
    if (message["kind"] == "event") m_socket->events.push_back(std::move(message));
  }
}

void PageConnection::wait_for_close() {
  try {
    for (;;) (void)m_socket->next();
  } catch (const boost::system::system_error& closed) {
    // Only the peer's close is the expected end; a timeout or a broken connection is thrown on.
    if (closed.code() != boost::beast::websocket::error::closed) throw;
  }
}

boost::json::value PageConnection::take_event(const std::string& name) {
  auto& events = m_socket->events;
  // Other events keep coming while the wanted one never does: the wait for it as a whole is bounded.
  const auto deadline = std::chrono::steady_clock::now() + generous_deadline;
  for (;;) {
    for (auto it = events.begin(); it != events.end(); ++it) {
      if ((*it)["event"] == boost::json::string_view(name)) {
        // Copied out first, since erase() destroys the event that holds it.
        auto payload = (*it)["payload"];
        events.erase(it);
        return payload;
      }
    }
    auto message = m_socket->next_by(deadline);
    if (message["kind"] == "event") events.push_back(std::move(message));
  }
}

}  // namespace orivane::testing_support
