#pragma once
// Ctrl+Alt+1 to Ctrl+Alt+9: registered system hot keys owned by the thread "space-hotkeys"; each press asks for
// the space at that position. Switches run on one worker ("space-switch"), one at a time in press order, so
// Ctrl+Alt+2 then Ctrl+Alt+3 always ends on space 3.

#include <functional>
#include <string>
#include <vector>

#include "core/channel.hpp"
#include "core/thread.hpp"
#include "platform/input.hpp"

namespace orivane::input {

// Switches to the n-th space (1-based) and reports its own errors; handed in at start-up.
using SwitchSpaceByIndex = std::function<void(int index)>;

class SpaceSwitchWorker {
 public:
  explicit SpaceSwitchWorker(SwitchSpaceByIndex switch_space);
  // Never waits and never fails the caller; a press after the worker stopped is dropped.
  void request(int index);

 private:
  using Requests = std::pair<core::Sender<int>, core::Receiver<int>>;
  SpaceSwitchWorker(SwitchSpaceByIndex switch_space, Requests requests);

  core::Sender<int> m_requests;
  core::NamedThread m_thread;
};

// "spaces: Ctrl+Alt+[3, 7] 已被其他程序占用".
std::string taken_space_hotkeys_line(const std::vector<int>& ids);

// Registers ids 1-9, logs the taken ones, and hands each press to the worker until stopped.
void space_hotkeys_thread(platform::Input& input, SpaceSwitchWorker& worker, core::StopToken stop);

}  // namespace orivane::input
