#include "webshell/services/single_instance.hpp"

#include <boost/asio/local/stream_protocol.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <boost/interprocess/sync/file_lock.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

namespace orivane::webshell {
namespace asio = boost::asio;
namespace fs = std::filesystem;
using local = asio::local::stream_protocol;

struct SingleInstanceGuard::State : std::enable_shared_from_this<SingleInstanceGuard::State> {
  State(asio::io_context& loop, fs::path dir, Callback callback)
      : main_loop(loop), folder(std::move(dir)), on_second_start(std::move(callback)), acceptor(loop) {}

  void accept() {
    acceptor.async_accept([self = shared_from_this()](boost::system::error_code error, local::socket socket) {
      if (error == asio::error::operation_aborted || !self->acceptor.is_open()) return;
      if (!error) self->read_hand_over(std::make_shared<local::socket>(std::move(socket)));
      self->accept();
    });
  }

  // One line of JSON: {"cwd": "…"}; anything else is ignored.
  void read_hand_over(std::shared_ptr<local::socket> socket) {
    auto buffer = std::make_shared<asio::streambuf>(64 * 1024);
    asio::async_read_until(*socket, *buffer, '\n',
                           [self = shared_from_this(), socket, buffer](boost::system::error_code error, std::size_t) {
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
                             self->on_second_start(start);
                           });
  }

  asio::io_context& main_loop;
  fs::path folder;
  Callback on_second_start;
  local::acceptor acceptor;
  std::optional<boost::interprocess::file_lock> lock;
};

SingleInstanceGuard::SingleInstanceGuard(asio::io_context& main_loop, fs::path folder, Callback on_second_start)
    : m_state(std::make_shared<State>(main_loop, std::move(folder), std::move(on_second_start))) {}

SingleInstanceGuard::~SingleInstanceGuard() {
  if (!m_state) return;  // moved from: the socket is another guard's
  boost::system::error_code ignored;
  m_state->acceptor.close(ignored);
}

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
      return InstanceRole::first;
    }
    m_state->lock.reset();
  } catch (const std::exception& error) {
    return core::user_error(std::string("single instance: ") + error.what());
  }
  // The first instance may hold the lock but not yet listen: give it a moment.
  const std::string message = boost::json::serialize(boost::json::object{{"cwd", this_start.working_directory}}) + "\n";
  boost::system::error_code error;
  for (int attempt = 0; attempt < 40; ++attempt) {
    local::socket socket(m_state->main_loop);
    socket.connect(local::endpoint(socket_path.string()), error);
    if (!error) {
      asio::write(socket, asio::buffer(message), error);
      if (!error) return InstanceRole::handed_over;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return core::Error{error.value(), "single instance: the running instance does not answer: " + error.message()};
}

}  // namespace orivane::webshell
