#include "webshell/bridge/server.hpp"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <map>

#include "webshell/bridge/protocol.hpp"

namespace orivane::webshell::bridge {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// Named outside the anonymous namespace: Server::Core keeps its sockets.
class PageSocket;

namespace {

// The close code of a socket whose page connected again on another (a reload, a second tab of the same
// address): the page that gets it does not connect again, or two tabs would take the label from each other
// for ever. The pages' transport knows the same number.
const websocket::close_reason replaced_close(static_cast<websocket::close_code>(4000),
                                             "the page connected again elsewhere");
// The close code that tells a page the program has ended in order: the page says so and stops connecting. A
// connection lost without it (a kill, a crash) is tried again.
const websocket::close_reason ended_close(static_cast<websocket::close_code>(4001), "the program has ended");
// ... and the one that tells it that the program's next start serves on this address again: the page goes on trying.
const websocket::close_reason ended_kept_close(static_cast<websocket::close_code>(4002),
                                               "the program has ended; its next start serves this address again");

websocket::close_reason goodbye_reason(Goodbye goodbye) {
  switch (goodbye) {
    case Goodbye::program_ended:
      return ended_close;
    case Goodbye::program_ended_address_kept:
      return ended_kept_close;
    case Goodbye::going_away:
      break;
  }
  return websocket::close_reason(websocket::close_code::going_away);
}

std::optional<std::string_view> header(const Request& request, http::field field) {
  const auto found = request.find(field);
  if (found == request.end()) return std::nullopt;
  return std::string_view(found->value().data(), found->value().size());
}

std::optional<std::string_view> header(const Request& request, std::string_view name) {
  const auto found = request.find(beast::string_view(name.data(), name.size()));
  if (found == request.end()) return std::nullopt;
  return std::string_view(found->value().data(), found->value().size());
}

}  // namespace

Response text_response(const Request& request, unsigned status, std::string_view content_type, std::string body) {
  Response response{static_cast<http::status>(status), request.version()};
  response.set(http::field::content_type, beast::string_view(content_type.data(), content_type.size()));
  response.set(http::field::cache_control, "no-store");
  response.keep_alive(request.keep_alive());
  response.body() = std::move(body);
  response.prepare_payload();
  return response;
}

struct Server::Core : std::enable_shared_from_this<Server::Core> {
  Core(asio::io_context& loop, ServerHandlers h, ServerLimits l)
      : main_loop(loop), acceptor(loop), handlers(std::move(h)), limits(l) {}

  void accept();
  void attach(const std::string& label, const std::shared_ptr<PageSocket>& socket);
  void detach(const std::string& label, const PageSocket* socket);
  void deliver(const LabelFilter& to, std::string message);
  void deliver_snapshot(const LabelFilter& to, std::string_view name, std::string message);
  template <typename Send>
  void to_pages(const LabelFilter& to, const Send& send);

  asio::io_context& main_loop;
  tcp::acceptor acceptor;
  ServerHandlers handlers;
  ServerLimits limits;
  AccessPolicy policy;
  std::optional<unsigned short> port_taken;
  std::map<std::string, std::weak_ptr<PageSocket>, std::less<>> pages;
};

class PageSocket : public std::enable_shared_from_this<PageSocket> {
 public:
  PageSocket(beast::tcp_stream stream, std::string label, std::shared_ptr<Server::Core> core)
      : m_socket(std::move(stream)),
        m_outbox(core->limits.page_queue),
        m_label(std::move(label)),
        m_core(std::move(core)) {}

  void accept(Request request) {
    beast::get_lowest_layer(m_socket).expires_never();
    m_socket.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    m_socket.read_message_max(m_core->limits.message_max);
    // One frame per message: split into Beast's 4 KiB frames, a snapshot of a mebibyte would cost the main
    // loop some 300 writes for each page.
    m_socket.auto_fragment(false);
    m_socket.async_accept(request, [self = shared_from_this()](beast::error_code error) {
      if (error) return;
      self->m_core->attach(self->m_label, self);
      self->read();
    });
  }

  void send(OutgoingMessage message) {
    if (m_closing) return;
    if (!m_outbox.push(std::move(message))) {
      drop();
      return;
    }
    if (!m_writing) write_next();
  }

  void send_snapshot(std::string_view name, OutgoingMessage message) {
    if (m_closing) return;
    m_outbox.push_snapshot(name, std::move(message));
    if (!m_writing) write_next();
  }

  // `ended` runs when the closing handshake has ended (or failed); false when the socket was already closing.
  bool close(const websocket::close_reason& reason, std::function<void()> ended = nullptr) {
    if (m_closing) return false;
    m_closing = true;
    m_socket.async_close(reason, [self = shared_from_this(), ended = std::move(ended)](beast::error_code) {
      if (ended) ended();
    });
    return true;
  }

 private:
  // A page that fell too far behind reads nothing, so a closing handshake would wait on it too: the connection
  // is cut at once, which ends the pending write and read and frees what waited. The page reconnects.
  void drop() {
    m_closing = true;
    m_outbox.clear();
    beast::error_code ignored;
    beast::get_lowest_layer(m_socket).socket().close(ignored);
  }

  void read() {
    m_socket.async_read(m_inbox,
                        [self = shared_from_this()](beast::error_code error, std::size_t) { self->on_read(error); });
  }

  void on_read(beast::error_code error) {
    // A frame or message over the limit fails the read; Beast has already closed with "too big".
    if (error) {
      m_core->detach(m_label, this);
      return;
    }
    const std::string text = beast::buffers_to_string(m_inbox.data());
    m_inbox.consume(m_inbox.size());
    // Once closing, the reads only wait for the page's answer to the close: what it still sends is not served.
    if (m_closing) {
      read();
      return;
    }
    if (m_socket.got_text()) {
      handle(text);
    } else {
      send(std::make_shared<const std::string>(write_error("binary messages are not accepted")));
    }
    read();
  }

  void handle(const std::string& text) {
    std::visit([this](auto&& message) { handle(std::move(message)); }, parse_page_message(text));
  }

  void handle(PageInvoke message) {
    Resolver resolver(message.command,
                      [weak = weak_from_this(), &loop = m_core->main_loop, id = message.id](Reply reply) {
                        auto text = std::make_shared<const std::string>(write_reply(id, reply));
                        asio::dispatch(loop, [weak, text = std::move(text)] {
                          if (auto self = weak.lock()) self->send(text);
                        });
                      });
    m_core->handlers.invoke(
        Invocation{std::move(message.command), std::move(message.args), m_label, std::move(resolver)});
  }

  void handle(PageEmit message) {
    std::string text = write_event(message.event, message.payload);
    if (message.target) {
      m_core->deliver([&target = *message.target](std::string_view label) { return label == target; }, std::move(text));
    } else {
      m_core->deliver([](std::string_view) { return true; }, std::move(text));
    }
  }

  void handle(ProtocolError message) {
    if (message.id) {
      send(std::make_shared<const std::string>(
          write_reply(*message.id, {Reply::Kind::rejected, boost::json::string(message.text)})));
    } else {
      send(std::make_shared<const std::string>(write_error(message.text)));
    }
  }

  // One write at a time; the message being written is held here until it is out.
  void write_next() {
    m_writing = m_outbox.pop();
    if (!m_writing) return;
    m_socket.text(true);
    m_socket.async_write(asio::buffer(*m_writing), [self = shared_from_this()](beast::error_code error, std::size_t) {
      self->m_writing.reset();
      if (error) {
        self->m_outbox.clear();
        return;
      }
      if (!self->m_closing) self->write_next();
    });
  }

  websocket::stream<beast::tcp_stream> m_socket;
  beast::flat_buffer m_inbox;
  SendQueue m_outbox;
  OutgoingMessage m_writing;
  std::string m_label;
  std::shared_ptr<Server::Core> m_core;
  bool m_closing = false;
};

namespace {

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(tcp::socket socket, std::shared_ptr<Server::Core> core)
      : m_stream(std::move(socket)), m_core(std::move(core)) {}

  void read() {
    m_parser.emplace();
    m_parser->body_limit(m_core->limits.request_body_max);
    m_parser->header_limit(static_cast<std::uint32_t>(m_core->limits.request_header_max));
    m_stream.expires_after(std::chrono::seconds(30));
    http::async_read(m_stream, m_buffer, *m_parser,
                     [self = shared_from_this()](beast::error_code error, std::size_t) { self->on_read(error); });
  }

 private:
  void on_read(beast::error_code error) {
    if (error == http::error::body_limit || error == http::error::header_limit) {
      Request request;
      request.version(11);
      request.keep_alive(false);
      write(text_response(request, 413, "text/plain; charset=utf-8", "request too large"));
      return;
    }
    if (error) {
      beast::error_code ignored;
      m_stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
      return;
    }
    Request request = m_parser->release();
    const auto target = parse_target(std::string_view(request.target().data(), request.target().size()));
    if (!target) {
      request.keep_alive(false);
      write(text_response(request, 400, "text/plain; charset=utf-8", "malformed address"));
      return;
    }
    const bool upgrade = websocket::is_upgrade(request);
    const RequestFacts facts{std::string_view(request.method_string().data(), request.method_string().size()),
                             header(request, http::field::host),
                             header(request, http::field::origin),
                             header(request, "Sec-Fetch-Site"),
                             header(request, http::field::cookie),
                             target->param("token"),
                             upgrade};
    if (const auto reason = refusal(m_core->policy, facts)) {
      request.keep_alive(false);
      write(text_response(request, 403, "text/plain; charset=utf-8", *reason));
      return;
    }
    if (upgrade) {
      const auto label = target->param("label");
      if (target->path == "/bridge" && label && m_core->handlers.accepts_label(*label)) {
        std::make_shared<PageSocket>(std::move(m_stream), std::string(*label), m_core)->accept(std::move(request));
        return;
      }
      request.keep_alive(false);
      write(text_response(request, 404, "text/plain; charset=utf-8", "no window with that label"));
      return;
    }
    write(m_core->handlers.http(request, *target));
  }

  void write(Response response) {
    auto shared = std::make_shared<Response>(std::move(response));
    http::async_write(m_stream, *shared, [self = shared_from_this(), shared](beast::error_code error, std::size_t) {
      if (error || !shared->keep_alive()) {
        beast::error_code ignored;
        self->m_stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        return;
      }
      self->read();
    });
  }

  beast::tcp_stream m_stream;
  beast::flat_buffer m_buffer;
  std::optional<http::request_parser<http::string_body>> m_parser;
  std::shared_ptr<Server::Core> m_core;
};

}  // namespace

void Server::Core::accept() {
  acceptor.async_accept(main_loop, [self = shared_from_this()](beast::error_code error, tcp::socket socket) {
    if (error == asio::error::operation_aborted || !self->acceptor.is_open()) return;
    if (!error) {
      beast::error_code ignored;
      socket.set_option(tcp::no_delay(true), ignored);
      std::make_shared<HttpSession>(std::move(socket), self)->read();
    }
    self->accept();
  });
}

// One socket per page: a page that connects again (a reload) replaces its earlier socket.
void Server::Core::attach(const std::string& label, const std::shared_ptr<PageSocket>& socket) {
  auto& slot = pages[label];
  if (auto earlier = slot.lock(); earlier && earlier != socket) earlier->close(replaced_close);
  slot = socket;
  if (handlers.page_link_changed) handlers.page_link_changed(label);
}

void Server::Core::detach(const std::string& label, const PageSocket* socket) {
  const auto found = pages.find(label);
  if (found == pages.end() || found->second.lock().get() != socket) return;
  pages.erase(found);
  if (handlers.page_link_changed) handlers.page_link_changed(label);
}

template <typename Send>
void Server::Core::to_pages(const LabelFilter& to, const Send& send) {
  // A page dropped for falling behind leaves the map only when its read ends, so the map holds still here.
  for (auto& [label, page] : pages) {
    if (!to(label)) continue;
    if (auto socket = page.lock()) send(*socket);
  }
}

void Server::Core::deliver(const LabelFilter& to, std::string message) {
  const auto shared = std::make_shared<const std::string>(std::move(message));
  to_pages(to, [&shared](PageSocket& socket) { socket.send(shared); });
}

void Server::Core::deliver_snapshot(const LabelFilter& to, std::string_view name, std::string message) {
  const auto shared = std::make_shared<const std::string>(std::move(message));
  to_pages(to, [&](PageSocket& socket) { socket.send_snapshot(name, shared); });
}

Server::Server(asio::io_context& main_loop, ServerHandlers handlers, ServerLimits limits)
    : m_core(std::make_shared<Core>(main_loop, std::move(handlers), limits)) {}

Server::~Server() = default;

namespace {

// On Linux a port asked for again still holds the connections our last run closed (TIME_WAIT, a minute), which refuse
// the bind unless both the new listener and those connections allow reuse; a connection keeps the flag of the
// listener that accepted it, so every listener binds with it, the first run's on a port of the system's choice too.
// A port another program listens on stays refused. On Windows the flag would let a socket bind over a port another
// listens on, so the listener binds without it and keeps its port to itself.
#if defined(BOOST_ASIO_WINDOWS)
constexpr bool bind_over_closed_connections = false;
#else
constexpr bool bind_over_closed_connections = true;
#endif

beast::error_code listen_on(tcp::acceptor& acceptor, unsigned short port) {
  beast::error_code error;
  const tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), port);
  acceptor.open(endpoint.protocol(), error);
  if (!error && bind_over_closed_connections) acceptor.set_option(asio::socket_base::reuse_address(true), error);
  if (!error) acceptor.bind(endpoint, error);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) {
    beast::error_code ignored;
    acceptor.close(ignored);
  }
  return error;
}

}  // namespace

core::Result<void> Server::start(const std::optional<ServeAgain>& again) {
  beast::error_code error;
  if (again) {
    error = listen_on(m_core->acceptor, again->port);
    if (error) m_core->port_taken = again->port;
  }
  if (!again || error) error = listen_on(m_core->acceptor, 0);
  if (error) return core::Error{error.value(), "page bridge: cannot listen on 127.0.0.1: " + error.message()};
  m_core->policy = AccessPolicy{m_core->acceptor.local_endpoint().port(), again ? again->token : new_token()};
  m_core->accept();
  return core::ok();
}

const AccessPolicy& Server::policy() const { return m_core->policy; }

std::optional<unsigned short> Server::port_taken() const { return m_core->port_taken; }

void Server::deliver(const LabelFilter& to, std::string message) { m_core->deliver(to, std::move(message)); }

void Server::deliver_snapshot(const LabelFilter& to, std::string_view name, std::string message) {
  m_core->deliver_snapshot(to, name, std::move(message));
}

void Server::disconnect(std::string_view label) {
  const auto found = m_core->pages.find(label);
  if (found == m_core->pages.end()) return;
  if (auto socket = found->second.lock()) socket->close(websocket::close_code::going_away);
  m_core->pages.erase(found);
}

void Server::stop(Goodbye goodbye, std::function<void()> closed) {
  beast::error_code ignored;
  m_core->acceptor.close(ignored);
  // Counted on the main loop, where every close ends; a handshake that never ends (the loop stopped first) never
  // calls.
  const auto open = std::make_shared<std::size_t>(0);
  const auto all_closed = std::make_shared<std::function<void()>>(std::move(closed));
  for (auto& [label, page] : m_core->pages) {
    const auto socket = page.lock();
    if (socket && socket->close(goodbye_reason(goodbye), [open, all_closed] {
          if (--*open == 0 && *all_closed) (*all_closed)();
        })) {
      ++*open;
    }
  }
  m_core->pages.clear();
  if (*open == 0 && *all_closed) (*all_closed)();
}

}  // namespace orivane::webshell::bridge
