// A command's round trip page -> native -> page over the page bridge, against the floor: a bare
// WebSocket echo server on the same machine carrying the same message. Goal: the ratio stays <= 2.
#include <benchmark/benchmark.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <future>
#include <iostream>
#include <thread>

#include "commands/dispatch.hpp"
#include "support/ratio_reporter.hpp"
#include "webshell/app.hpp"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using namespace orivane;

const std::string invoke_message = R"({"kind":"invoke","id":1,"command":"get_state","args":{}})";

websocket::stream<beast::tcp_stream> connect(asio::io_context& io, unsigned short port, const std::string& target,
                                             const std::string& origin) {
  websocket::stream<beast::tcp_stream> socket(io);
  beast::get_lowest_layer(socket).connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  beast::get_lowest_layer(socket).socket().set_option(tcp::no_delay(true));
  socket.set_option(websocket::stream_base::decorator(
      [origin](websocket::request_type& request) { request.set(beast::http::field::origin, origin); }));
  socket.handshake("127.0.0.1:" + std::to_string(port), target);
  return socket;
}

void round_trips(benchmark::State& state, websocket::stream<beast::tcp_stream>& socket) {
  beast::flat_buffer buffer;
  for (auto _ : state) {
    socket.write(asio::buffer(invoke_message));
    socket.read(buffer);
    buffer.consume(buffer.size());
  }
}

// The floor: accepts one WebSocket and echoes every message, with nothing in between.
void BM_EchoFloor(benchmark::State& state) {
  asio::io_context server_io;
  tcp::acceptor acceptor(server_io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  const auto port = acceptor.local_endpoint().port();
  std::thread server([&] {
    websocket::stream<tcp::socket> peer(acceptor.accept());
    peer.next_layer().set_option(tcp::no_delay(true));
    peer.accept();
    beast::flat_buffer buffer;
    beast::error_code error;
    while (!error) {
      peer.read(buffer, error);
      if (error) break;
      peer.text(true);
      peer.write(buffer.data(), error);
      buffer.consume(buffer.size());
    }
  });
  asio::io_context io;
  auto socket = connect(io, port, "/", "http://127.0.0.1");
  round_trips(state, socket);
  socket.close(websocket::close_code::normal);
  server.join();
}

// The program's path: access check at the upgrade, message parsing, exact-name dispatch, argument
// reading, a synchronous body, the reply written and sent back.
void BM_CommandRoundTrip(benchmark::State& state) {
  webshell::Application app({.announce = [](std::string_view) {}});
  auto table = std::make_shared<commands::CommandTable>();
  const auto added = table->add("get_state", [](commands::CommandCall&) -> commands::CommandOutcome {
    return boost::json::value{{"config", nullptr}, {"ready", false}};
  });
  if (!added || !app.start()) {
    state.SkipWithError("shell did not start");
    return;
  }
  app.set_invoke_handler(commands::invoke_handler(table));
  std::thread loop([&app] { app.run({}); });
  std::promise<void> made;
  app.windows().create(webshell::WindowOptions("overlay-0"), [&made](core::Result<void>) { made.set_value(); });
  made.get_future().wait();
  {
    asio::io_context io;
    const auto& policy = app.bridge_policy();
    auto socket = connect(io, policy.port, "/bridge?label=overlay-0&token=" + policy.token, policy.origin());
    round_trips(state, socket);
  }
  app.exit(0);
  loop.join();
}

BENCHMARK(BM_EchoFloor)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_CommandRoundTrip)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orivane::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::cout << "command round trip / echo floor = "
            << reporter.time("BM_CommandRoundTrip") / reporter.time("BM_EchoFloor") << " (goal <= 2)\n";
  benchmark::Shutdown();
}
