// A command's round trip page -> native -> page over the page bridge, against the floor: a bare
// WebSocket echo server on the same machine carrying the same message. Goal: the ratio stays <= 2.
// And the round trip's 99th percentile while a state of 1.2 MB is broadcast 100 times a second to 10 pages:
// a reply never waits behind snapshots. Goal: <= 20 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <functional>
#include <future>
#include <iostream>
#include <thread>
#include <vector>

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

// The program with the one command and `pages` windows, its main loop on a thread of its own.
class RunningShell {
 public:
  explicit RunningShell(int pages) {
    auto table = std::make_shared<commands::CommandTable>();
    const auto added = table->add("get_state", [](commands::CommandCall&) -> commands::CommandOutcome {
      return boost::json::value{{"config", nullptr}, {"ready", false}};
    });
    if (!added || !m_app.start()) throw std::runtime_error("shell did not start");
    m_app.set_invoke_handler(commands::invoke_handler(table));
    m_loop = std::thread([this] { m_app.run({}); });
    for (int page = 0; page < pages; ++page) {
      std::promise<void> made;
      m_app.windows().create(webshell::WindowOptions("overlay-" + std::to_string(page)),
                             [&made](core::Result<void>) { made.set_value(); });
      made.get_future().wait();
    }
  }
  ~RunningShell() {
    m_app.exit(0);
    m_loop.join();
  }
  webshell::Application& app() { return m_app; }
  websocket::stream<beast::tcp_stream> connect_page(asio::io_context& io, int page) {
    const auto& policy = m_app.bridge_policy();
    return connect(io, policy.port, "/bridge?label=overlay-" + std::to_string(page) + "&token=" + policy.token,
                   policy.origin());
  }

 private:
  webshell::Application m_app{{.announce = [](std::string_view) {}}};
  std::thread m_loop;
};

// The program's path: access check at the upgrade, message parsing, exact-name dispatch, argument
// reading, a synchronous body, the reply written and sent back.
void BM_CommandRoundTrip(benchmark::State& state) {
  RunningShell shell(1);
  asio::io_context io;
  auto socket = shell.connect_page(io, 0);
  round_trips(state, socket);
}

// A state of 5,000 desktop items is about 1.2 MB of JSON.
std::string large_state() {
  std::string items;
  for (int i = 0; i < 5000; ++i) {
    items += R"({"id":"c:\\users\\user\\desktop\\document number )" + std::to_string(i) +
             R"(.txt","path":"C:\\Users\\User\\Desktop\\Document number )" + std::to_string(i) +
             R"(.txt","name":"Document number )" + std::to_string(i) +
             R"(","kind":"file","ext":"txt","category":"document","icon":null},)";
  }
  items.pop_back();
  return R"({"config":{},"items":[)" + items + "]}";
}

const std::string_view end_message = R"({"kind":"event","event":"bench-end")";

void BM_CommandRoundTripDuringBroadcasts(benchmark::State& state) {
  constexpr int pages = 10;
  RunningShell shell(pages);
  // Nine pages that read everything they are sent, as a page's socket does.
  std::vector<std::thread> readers;
  for (int page = 1; page < pages; ++page) {
    readers.emplace_back([&shell, page] {
      asio::io_context io;
      auto socket = shell.connect_page(io, page);
      beast::flat_buffer buffer;
      beast::error_code error;
      while (!error) {
        socket.read(buffer, error);
        const bool end = beast::buffers_to_string(buffer.data()).starts_with(end_message);
        buffer.consume(buffer.size());
        if (end) break;
      }
    });
  }
  // The measured page reads everything as it comes, as a browser does, on a thread of its own; a call waits
  // for its reply to be read there.
  asio::io_context io;
  auto socket = shell.connect_page(io, 0);
  beast::flat_buffer buffer;
  std::promise<void> replied;
  std::function<void()> read_next = [&] {
    socket.async_read(buffer, [&](beast::error_code error, std::size_t) {
      if (error) return;
      const bool reply = beast::buffers_to_string(buffer.data()).starts_with(R"({"kind":"reply")");
      buffer.consume(buffer.size());
      if (reply) replied.set_value();
      read_next();
    });
  };
  read_next();
  std::thread page([&io] { io.run(); });

  std::atomic<bool> broadcasting = true;
  const std::string snapshot = large_state();
  std::thread broadcaster([&] {
    auto next = std::chrono::steady_clock::now();
    while (broadcasting) {
      shell.app().emit_all_json("state", snapshot);
      next += std::chrono::milliseconds(10);
      std::this_thread::sleep_until(next);
    }
  });

  std::vector<double> round_trips_ms;
  // One call a millisecond: the 2,000 calls fall evenly over the 200 broadcasts of two seconds.
  auto next_call = std::chrono::steady_clock::now();
  for (auto _ : state) {
    state.PauseTiming();
    next_call += std::chrono::milliseconds(1);
    std::this_thread::sleep_until(next_call);
    replied = {};
    auto reply = replied.get_future();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    asio::post(io, [&] { socket.async_write(asio::buffer(invoke_message), [](beast::error_code, std::size_t) {}); });
    reply.wait();
    round_trips_ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  broadcasting = false;
  broadcaster.join();
  shell.app().emit_all("bench-end", nullptr);
  for (auto& reader : readers) reader.join();
  asio::post(io, [&] { beast::get_lowest_layer(socket).close(); });
  page.join();
  std::ranges::sort(round_trips_ms);
  state.counters["p99_ms"] = round_trips_ms[round_trips_ms.size() * 99 / 100];
}

BENCHMARK(BM_EchoFloor)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_CommandRoundTrip)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_CommandRoundTripDuringBroadcasts)->UseRealTime()->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orivane::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.ran("BM_CommandRoundTrip") && reporter.ran("BM_EchoFloor")) {
    std::cout << "command round trip / echo floor = "
              << reporter.time("BM_CommandRoundTrip") / reporter.time("BM_EchoFloor") << " (goal <= 2)\n";
  }
  if (reporter.ran("BM_CommandRoundTripDuringBroadcasts")) {
    std::cout << "command round trip p99, 10 pages, a 1.2 MB state broadcast 100 times a second = "
              << reporter.counter("BM_CommandRoundTripDuringBroadcasts", "p99_ms") << " ms (goal <= 20)\n";
  }
  benchmark::Shutdown();
}
