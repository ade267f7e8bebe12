// The single-instance guard on Windows: the platform's session mutex and pipe in place of the file lock and local
// socket (which Wine refuses). A later start's message is its working folder, as it is.
#include <boost/asio/post.hpp>

#include "platform/session_instance.hpp"
#include "webshell/services/single_instance.hpp"

namespace orivane::webshell {
namespace asio = boost::asio;
namespace fs = std::filesystem;

struct SingleInstanceGuard::State {
  asio::io_context& main_loop;
  fs::path folder;
  Callback on_second_start;
  std::chrono::milliseconds answer_within;
  std::unique_ptr<platform::SessionInstance> instance;
};

SingleInstanceGuard::SingleInstanceGuard(asio::io_context& main_loop, fs::path folder, Callback on_second_start,
                                         std::chrono::milliseconds answer_within)
    : m_state(std::make_shared<State>(
          State{main_loop, std::move(folder), std::move(on_second_start), answer_within, nullptr})) {}

SingleInstanceGuard::~SingleInstanceGuard() = default;

core::Result<InstanceRole> SingleInstanceGuard::acquire(const SecondStart& this_start) {
  const std::string name = m_state->folder.generic_string();
  // The listener holds no strong reference: the state, and the listener with it, ends on the main loop.
  auto claimed =
      platform::claim_session_instance(name, [&loop = m_state->main_loop, state = std::weak_ptr<State>(m_state)](
                                                 std::string working_directory, platform::HandOver hand_over) {
        asio::post(loop, [state, start = SecondStart{std::move(working_directory), hand_over}] {
          if (const auto held = state.lock()) held->on_second_start(start);
        });
      });
  if (!claimed) return claimed.error();
  if (*claimed) {
    m_state->instance = std::move(*claimed);
    return InstanceRole::first;
  }
  if (auto sent = platform::send_to_session_instance(name, this_start.working_directory, m_state->answer_within); !sent)
    return sent.error();
  return InstanceRole::handed_over;
}

}  // namespace orivane::webshell
