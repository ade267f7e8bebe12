#include "webshell/services/single_instance.hpp"

#include <boost/asio/local/stream_protocol.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <boost/interprocess/sync/file_lock.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/types.hpp"
#include "webshell/services/guard_basis.hpp"
#include "webshell/services/later_start.hpp"

namespace orivane::webshell {
namespace asio = boost::asio;
namespace fs = std::filesystem;
using local = asio::local::stream_protocol;

namespace {

std::string line_of(std::string_view word) { return std::string(word) + "\n"; }

// A later start's side: connects, writes its line, reads the answer and acknowledges it, all within `within`;
// whatever is still on its way then is dropped. A first that is not listening, or drops the connection before it
// answers (it stops listening at its end), is not listening.
core::Result<platform::InstanceReply> hand_over(const fs::path& socket_path, const std::string& message,
                                                std::chrono::milliseconds within) {
  asio::io_context loop;
  local::socket socket(loop);
  std::string reply;
  boost::system::error_code last;
  std::optional<platform::InstanceReply> heard;
  socket.async_connect(local::endpoint(socket_path.string()), [&](boost::system::error_code error) {
    if (error) {
      heard = platform::InstanceReply::not_listening;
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
                               if (reply == line_of(platform::ending_word)) heard = platform::InstanceReply::ending;
                               if (reply == line_of(platform::starting_word)) {
                                 heard = platform::InstanceReply::starting;
                               }
                               if (reply == line_of(platform::taken_word)) {
                                 boost::system::error_code acknowledged;
                                 asio::write(socket, asio::buffer(line_of(platform::acknowledged_word)), acknowledged);
                                 if (!acknowledged) heard = platform::InstanceReply::taken;
                                 last = acknowledged;
                               }
                               if (read == asio::error::eof || read == asio::error::connection_reset) {
                                 heard = platform::InstanceReply::not_listening;
                               }
                             });
    });
  });
  loop.run_for(within);
  if (heard) return *heard;
  return core::Error{platform::error_code::timeout, "single instance: the running instance did not answer in time" +
                                                        (last ? ": " + last.message() : std::string())};
}

}  // namespace

// The listener has a loop and a thread of its own; what the later start asks for runs on the main loop.
struct SingleInstanceGuard::State : GuardBasis {
  using GuardBasis::GuardBasis;
  ~State() {
    desk->close();
    listener_loop.stop();
    if (listener.joinable()) listener.join();
  }

  fs::path lock_path() const { return folder / "instance.lock"; }
  fs::path socket_path() const { return folder / "instance.sock"; }

  // Takes the lock when it is free and listens beside it.
  bool claim() {
    if (!lock) {
      { std::ofstream touch(lock_path(), std::ios::app); }
      lock.emplace(lock_path().c_str());
    }
    if (!lock->try_lock()) return false;
    std::error_code ignored;
    fs::remove(socket_path(), ignored);
    acceptor.open();
    acceptor.bind(local::endpoint(socket_path().string()));
    acceptor.listen();
    accept();
    listener = std::thread([this] { listener_loop.run(); });
    return true;
  }

  void accept() {
    acceptor.async_accept([this](boost::system::error_code error, local::socket socket) {
      if (error == asio::error::operation_aborted || !acceptor.is_open()) return;
      if (!error) read_hand_over(std::make_shared<local::socket>(std::move(socket)));
      accept();
    });
  }

  // One line of JSON: {"cwd": "…"}; anything else is ignored. The answer waits for the main loop (this thread
  // serves one later start at a time); the main loop hears of the start once it acknowledged the answer or not.
  void read_hand_over(std::shared_ptr<local::socket> socket) {
    auto buffer = std::make_shared<asio::streambuf>(64 * 1024);
    asio::async_read_until(
        *socket, *buffer, '\n', [this, socket, buffer](boost::system::error_code error, std::size_t) {
          if (error) return;
          std::string line(asio::buffers_begin(buffer->data()), asio::buffers_end(buffer->data()));
          buffer->consume(buffer->size());
          boost::json::error_code parse_error;
          const auto message = boost::json::parse(line, parse_error);
          const auto* object = message.if_object();
          if (parse_error || !object) return;
          SecondStart start;
          if (const auto* cwd = object->if_contains("cwd"); cwd && cwd->is_string()) {
            start.working_directory = std::string(cwd->get_string());
          }
          const auto answer = desk->answer();
          if (answer == platform::InstanceAnswer::none) {
            start.hand_over = platform::HandOver::abandoned;
            desk->received(std::move(start));
            return;
          }
          const bool taken = answer == platform::InstanceAnswer::taken;
          auto word = std::make_shared<std::string>(line_of(platform::answer_word(answer)));
          asio::async_write(
              *socket, asio::buffer(*word),
              [this, socket, buffer, word, taken, start](boost::system::error_code written, std::size_t) mutable {
                if (!taken) return;
                if (written) {
                  start.hand_over = platform::HandOver::abandoned;
                  desk->received(std::move(start));
                  return;
                }
                await_acknowledgement(socket, buffer, std::move(start));
              });
        });
  }

  // A later start that gave up does not acknowledge; nor does one that has stopped, within the bound.
  void await_acknowledgement(std::shared_ptr<local::socket> socket, std::shared_ptr<asio::streambuf> buffer,
                             SecondStart start) {
    auto bound = std::make_shared<asio::steady_timer>(listener_loop, bounds.answer);
    bound->async_wait([socket](boost::system::error_code waited) {
      boost::system::error_code ignored;
      if (!waited) socket->close(ignored);
    });
    asio::async_read_until(*socket, *buffer, '\n',
                           [this, socket, buffer, bound, start](boost::system::error_code read, std::size_t) mutable {
                             bound->cancel();
                             const std::string line(asio::buffers_begin(buffer->data()),
                                                    asio::buffers_end(buffer->data()));
                             const bool acknowledged = !read && line == line_of(platform::acknowledged_word);
                             if (!acknowledged) start.hand_over = platform::HandOver::abandoned;
                             desk->received(std::move(start));
                           });
  }

  asio::io_context listener_loop;
  local::acceptor acceptor{listener_loop};
  std::optional<boost::interprocess::file_lock> lock;
  std::thread listener;
};

SingleInstanceGuard::SingleInstanceGuard(asio::io_context& main_loop, fs::path folder, Callback on_second_start,
                                         std::chrono::milliseconds answer_within, std::chrono::milliseconds end_within,
                                         std::chrono::milliseconds start_within)
    : m_state(std::make_shared<State>(main_loop, std::move(folder), std::move(on_second_start),
                                      InstanceBounds{answer_within, start_within, end_within})) {}

SingleInstanceGuard::~SingleInstanceGuard() = default;

void SingleInstanceGuard::end_with(const std::atomic<bool>& quitting) { m_state->desk->end_with(quitting); }

core::Result<InstanceRole> SingleInstanceGuard::acquire(const SecondStart& this_start) {
  std::error_code fs_error;
  fs::create_directories(m_state->folder, fs_error);
  const std::string message = boost::json::serialize(boost::json::object{{"cwd", this_start.working_directory}}) + "\n";
  State& state = *m_state;
  try {
    return find_instance_role({[&state]() -> core::Result<bool> { return state.claim(); },
                               [&state, &message](std::chrono::milliseconds within) {
                                 return hand_over(state.socket_path(), message, within);
                               }},
                              state.bounds);
  } catch (const std::exception& error) {
    return core::user_error(std::string("single instance: ") + error.what());
  }
}

}  // namespace orivane::webshell
