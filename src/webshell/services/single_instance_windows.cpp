// The single-instance guard on Windows: the platform's session mutex and pipe in place of the file lock and local
// socket (which Wine refuses). A later start's message is its working folder, as it is.
#include "platform/session_instance.hpp"
#include "webshell/services/guard_basis.hpp"
#include "webshell/services/later_start.hpp"
#include "webshell/services/single_instance.hpp"

namespace orivane::webshell {
namespace fs = std::filesystem;

struct SingleInstanceGuard::State : GuardBasis {
  using GuardBasis::GuardBasis;
  // The listener may wait for the main loop, which no longer runs: the wait ends first.
  ~State() {
    desk->close();
    instance.reset();
  }

  std::unique_ptr<platform::SessionInstance> instance;
};

SingleInstanceGuard::SingleInstanceGuard(boost::asio::io_context& main_loop, fs::path folder, Callback on_second_start,
                                         std::chrono::milliseconds answer_within, std::chrono::milliseconds end_within,
                                         std::chrono::milliseconds start_within)
    : m_state(std::make_shared<State>(main_loop, std::move(folder), std::move(on_second_start),
                                      InstanceBounds{answer_within, start_within, end_within})) {}

SingleInstanceGuard::~SingleInstanceGuard() = default;

void SingleInstanceGuard::end_with(const std::atomic<bool>& quitting) { m_state->desk->end_with(quitting); }

core::Result<InstanceRole> SingleInstanceGuard::acquire(const SecondStart& this_start) {
  const std::string name = m_state->folder.generic_string();
  State& state = *m_state;
  const auto claim = [&state, &name]() -> core::Result<bool> {
    // The listener holds the desk, not the state: the state, and the listener with it, ends on the main loop.
    auto claimed = platform::claim_session_instance(
        name, {[desk = state.desk] { return desk->answer(); },
               [desk = state.desk](std::string working_directory, platform::HandOver hand_over) {
                 desk->received({std::move(working_directory), hand_over});
               }});
    if (!claimed) return claimed.error();
    if (!*claimed) return false;
    state.instance = std::move(*claimed);
    return true;
  };
  const auto send = [&name, &this_start](std::chrono::milliseconds within) {
    return platform::send_to_session_instance(name, this_start.working_directory, within);
  };
  return find_instance_role({claim, send}, state.bounds);
}

}  // namespace orivane::webshell
