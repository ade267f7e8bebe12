#pragma once
// The page bridge: a loopback HTTP and WebSocket server on 127.0.0.1 and an ephemeral port, run by the
// main loop. Plain requests go to one HTTP handler; "/bridge?label=…&token=…" upgrades to the page's one
// WebSocket, which carries command invocations, their replies and events. Every request and upgrade
// passes the access check first; requests, frames and messages over the limits are refused.

#include <boost/asio/io_context.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "webshell/bridge/access.hpp"
#include "webshell/bridge/send_queue.hpp"
#include "webshell/bridge/url.hpp"
#include "webshell/invocation.hpp"

namespace orivane::webshell::bridge {

using Request = boost::beast::http::request<boost::beast::http::string_body>;
using Response = boost::beast::http::response<boost::beast::http::string_body>;
using LabelFilter = std::function<bool(std::string_view label)>;

struct ServerHandlers {
  // Whether a page for this label may connect (a window with the label exists).
  std::function<bool(std::string_view label)> accepts_label;
  // A page's command call, on the main loop.
  std::function<void(Invocation)> invoke;
  // Every request that passed the access check and is no upgrade, on the main loop.
  std::function<Response(const Request&, const Target&)> http;
  // A page of the label connected (a first load or a reload) or its socket ended, on the main loop.
  std::function<void(std::string_view label)> page_link_changed;
};

// What a page hears when the bridge stops: that the program has ended (close code 4001: the page says so and stops
// trying to connect), that it has ended and its next start serves on this address again (4002: the page says so and
// goes on trying), or only that its connection went away (1001: it tries again).
enum class Goodbye { program_ended, program_ended_address_kept, going_away };

// The port and token a run serves on again, so that the pages a person left open reconnect after a restart.
struct ServeAgain {
  unsigned short port = 0;
  std::string token;
};

struct ServerLimits {
  std::size_t message_max = 1 << 20;
  std::size_t request_body_max = 64 << 10;
  std::size_t request_header_max = 16 << 10;
  // What may wait for each page before it counts as fallen behind and its socket is closed.
  SendQueueBounds page_queue;
};

class Server {
 public:
  Server(boost::asio::io_context& main_loop, ServerHandlers handlers, ServerLimits limits = {});
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // On an ephemeral port with a new token; or on `again`'s port with its token, and when that port cannot be had,
  // on an ephemeral one with the token (`port_taken` then names the port asked for).
  core::Result<void> start(const std::optional<ServeAgain>& again = std::nullopt);
  const AccessPolicy& policy() const;
  std::optional<unsigned short> port_taken() const;

  // Sends a message to the page of every label the filter accepts, after what waits for it. Main loop only.
  void deliver(const LabelFilter& to, std::string message);
  // Sends a snapshot of the event `name` likewise; it replaces one of that name not yet sent and goes out
  // after every reply and event waiting. Main loop only.
  void deliver_snapshot(const LabelFilter& to, std::string_view name, std::string message);
  // Closes the page socket of a label (its window is gone). Main loop only.
  void disconnect(std::string_view label);
  // Stops accepting and closes every page socket, with the goodbye given; `closed` runs on the main loop once every
  // closing handshake has ended, at once when no page is connected. Main loop only.
  void stop(Goodbye goodbye, std::function<void()> closed = nullptr);

  struct Core;

 private:
  std::shared_ptr<Core> m_core;
};

Response text_response(const Request& request, unsigned status, std::string_view content_type, std::string body);

}  // namespace orivane::webshell::bridge
