#include "webshell/services/single_instance.hpp"

#include <boost/asio/local/stream_protocol.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <boost/interprocess/sync/file_lock.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "platform/types.hpp"

namespace orivane::webshell {
namespace asio = boost::asio;
namespace fs = std::filesystem;
using local = asio::local::stream_protocol;

namespace {

// The first's answer to a hand-over it has read, a line of its own.
constexpr std::string_view answer = "ok\n";
constexpr auto listen_retry = std::chrono::milliseconds(50);

core::Error no_answer(const boost::system::error_code& last) {
  return core::Error{platform::error_code::timeout, "single instance: the running instance did not answer in time" +
                                                        (last ? ": " + last.message() : std::string())};
}

// A later start's side: connects (again and again while the first holds the lock but does not listen yet), writes
// its line and reads the answer, all within `within`; whatever is still on its way then is dropped.
core::Result<void> hand_over(const fs::path& socket_path, const std::string& message,
                             std::chrono::milliseconds within) {
  asio::io_context loop;
  local::socket socket(loop);
  asio::steady_timer retry(loop);
  std::string reply;
  boost::system::error_code last;
  bool answered = false;
  std::function<void()> attempt = [&] {
    socket.async_connect(local::endpoint(socket_path.string()), [&](boost::system::error_code error) {
      if (error) {
        last = error;
        socket.close(error);
        retry.expires_after(listen_retry);
        retry.async_wait([&](boost::system::error_code waited) {
          if (!waited) attempt();
        });
        return;
      }
      asio::async_write(socket, asio::buffer(message), [&](boost::system::error_code written, std::size_t) {
        if (written) {
          last = written;
          return;
        }
        asio::async_read_until(socket, asio::dynamic_buffer(reply), '\n',
                               [&](boost::system::error_code read, std::size_t) {
                                 last = read;
                                 answered = !read && reply == answer;
                               });
      });
    });
  };
  attempt();
  loop.run_for(within);
  if (!answered) return no_answer(last);
  return core::ok();
}

}  // namespace

// The listener has a loop and a thread of its own, so the first answers while its main loop is still busy
// starting; only what the later start asks for runs on the main loop.
struct SingleInstanceGuard::State : std::enable_shared_from_this<SingleInstanceGuard::State> {
  State(asio::io_context& loop, fs::path dir, Callback callback, std::chrono::milliseconds within)
      : main_loop(loop), folder(std::move(dir)), on_second_start(std::move(callback)), answer_within(within) {}
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() {
    listener_loop.stop();
    if (listener.joinable()) listener.join();
  }

  void accept() {
    acceptor.async_accept([this](boost::system::error_code error, local::socket socket) {
      if (error == asio::error::operation_aborted || !acceptor.is_open()) return;
      if (!error) read_hand_over(std::make_shared<local::socket>(std::move(socket)));
      accept();
    });
  }

  // One line of JSON: {"cwd": "…"}; anything else is ignored. The answer goes first: a later start that has given
  // up cannot take it, and the main loop hears that the start was abandoned.
  void read_hand_over(std::shared_ptr<local::socket> socket) {
    auto buffer = std::make_shared<asio::streambuf>(64 * 1024);
    asio::async_read_until(
        *socket, *buffer, '\n', [this, socket, buffer](boost::system::error_code error, std::size_t) {
          if (error) return;
          std::string line(asio::buffers_begin(buffer->data()), asio::buffers_end(buffer->data()));
          boost::json::error_code parse_error;
          const auto message = boost::json::parse(line, parse_error);
          const auto* object = message.if_object();
          if (parse_error || !object) return;
          SecondStart start;
          if (const auto* cwd = object->if_contains("cwd"); cwd && cwd->is_string()) {
            start.working_directory = std::string(cwd->get_string());
          }
          asio::async_write(*socket, asio::buffer(answer),
                            [this, socket, start](boost::system::error_code written, std::size_t) mutable {
                              if (written) start.hand_over = platform::HandOver::abandoned;
                              pass_on(std::move(start));
                            });
        });
  }

  void pass_on(SecondStart start) {
    asio::post(main_loop, [state = weak_from_this(), start = std::move(start)] {
      if (const auto held = state.lock()) held->on_second_start(start);
    });
  }

  asio::io_context& main_loop;
  fs::path folder;
  Callback on_second_start;
  std::chrono::milliseconds answer_within;
  asio::io_context listener_loop;
  local::acceptor acceptor{listener_loop};
  std::optional<boost::interprocess::file_lock> lock;
  std::thread listener;
};

SingleInstanceGuard::SingleInstanceGuard(asio::io_context& main_loop, fs::path folder, Callback on_second_start,
                                         std::chrono::milliseconds answer_within)
    : m_state(std::make_shared<State>(main_loop, std::move(folder), std::move(on_second_start), answer_within)) {}

SingleInstanceGuard::~SingleInstanceGuard() = default;

core::Result<InstanceRole> SingleInstanceGuard::acquire(const SecondStart& this_start) {
  std::error_code fs_error;
  fs::create_directories(m_state->folder, fs_error);
  const fs::path lock_path = m_state->folder / "instance.lock";
  const fs::path socket_path = m_state->folder / "instance.sock";
  { std::ofstream touch(lock_path, std::ios::app); }
  try {
    m_state->lock.emplace(lock_path.c_str());
    if (m_state->lock->try_lock()) {
      fs::remove(socket_path, fs_error);
      m_state->acceptor.open();
      m_state->acceptor.bind(local::endpoint(socket_path.string()));
      m_state->acceptor.listen();
      m_state->accept();
      m_state->listener = std::thread([state = m_state.get()] { state->listener_loop.run(); });
      return InstanceRole::first;
    }
    m_state->lock.reset();
  } catch (const std::exception& error) {
    return core::user_error(std::string("single instance: ") + error.what());
  }
  const std::string message = boost::json::serialize(boost::json::object{{"cwd", this_start.working_directory}}) + "\n";
  if (auto sent = hand_over(socket_path, message, m_state->answer_within); !sent) return sent.error();
  return InstanceRole::handed_over;
}

}  // namespace orivane::webshell
