#include "input/space_hotkeys.hpp"

#include <exception>

#include "core/log.hpp"

namespace orivane::input {
SpaceSwitchWorker::SpaceSwitchWorker(SwitchSpaceByIndex switch_space)
    : SpaceSwitchWorker(std::move(switch_space), core::unbounded_channel<int>()) {}

SpaceSwitchWorker::SpaceSwitchWorker(SwitchSpaceByIndex switch_space, Requests requests)
    : m_requests(std::move(requests.first)) {
  auto receiver = std::move(requests.second);
  m_thread = core::NamedThread(
      "space-switch", [switch_space = std::move(switch_space),
                       receiver = std::make_shared<core::Receiver<int>>(std::move(receiver))](core::StopToken stop) {
        core::StopCallback close(stop, [&] { receiver->close(); });
        while (const auto index = receiver->recv()) {
          // A failing switch ends that switch only; the next press still works.
          try {
            switch_space(*index);
          } catch (const std::exception& error) {
            core::write_log("spaces: Ctrl+Alt+" + std::to_string(*index) + ": " + error.what());
          }
        }
      });
}

void SpaceSwitchWorker::request(int index) { (void)m_requests.try_send(index); }

std::string taken_space_hotkeys_line(const std::vector<int>& ids) {
  std::string list;
  for (const int id : ids) list += (list.empty() ? "" : ", ") + std::to_string(id);
  return "spaces: Ctrl+Alt+[" + list + "] 已被其他程序占用";
}

void space_hotkeys_thread(platform::Input& input, SpaceSwitchWorker& worker, core::StopToken stop) {
  std::vector<platform::HotKeyRegistration> hotkeys;
  for (int n = 1; n <= 9; ++n) {
    hotkeys.push_back({n, true, true, false, false, static_cast<std::uint32_t>('0' + n)});
  }
  input.run_hotkeys(
      hotkeys,
      [](const std::vector<int>& failed) {
        if (!failed.empty()) core::write_log(taken_space_hotkeys_line(failed));
      },
      [&worker](int id) { worker.request(id); }, stop);
}

}  // namespace orivane::input
