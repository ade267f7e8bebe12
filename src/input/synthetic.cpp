#include "input/synthetic.hpp"

#include "input/keys.hpp"

namespace orivane::input {

using platform::KeyStep;

std::vector<KeyStep> dummy_key_sequence() { return {{vk::unassigned, false}, {vk::unassigned, true}}; }

std::vector<KeyStep> ctrl_alt_tab_sequence() {
  return {{vk::ctrl, false}, {vk::alt, false}, {vk::tab, false}, {vk::tab, true}, {vk::alt, true}, {vk::ctrl, true}};
}

core::Result<void> send_key_sequence(platform::Input& input, std::span<const KeyStep> steps) {
  return input.send_keys(steps, input_marker);
}

void send_ctrl_alt_tab(platform::Input& input, const core::Clock& clock, core::StopToken stop) {
  if (core::wait_unless_stopped(clock, stop, std::chrono::milliseconds(60)) == core::WaitEnd::stop_requested) return;
  (void)send_key_sequence(input, ctrl_alt_tab_sequence());
}

KeyInjector::KeyInjector(platform::Input& input)
    : KeyInjector(input, core::bounded_channel<std::vector<KeyStep>>(capacity)) {}

KeyInjector::KeyInjector(platform::Input& input, Queue queue) : m_sender(std::move(queue.first)) {
  m_thread =
      core::NamedThread("input-inject", [&input, receiver = std::make_shared<core::Receiver<std::vector<KeyStep>>>(
                                                     std::move(queue.second))](core::StopToken stop) {
        core::StopCallback close(stop, [&] { receiver->close(); });
        while (auto steps = receiver->recv()) (void)send_key_sequence(input, *steps);
      });
}

bool KeyInjector::queue(std::span<const KeyStep> steps) {
  return m_sender.try_send(std::vector<KeyStep>(steps.begin(), steps.end())) == core::SendStatus::sent;
}

}  // namespace orivane::input
