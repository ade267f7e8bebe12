#pragma once
// Keys the program types on the user's behalf. Every batch is one injection carrying the input marker, so the
// program's own hook lets it pass the pie and switcher stages.

#include <span>
#include <vector>

#include "core/channel.hpp"
#include "core/clock.hpp"
#include "core/result.hpp"
#include "core/thread.hpp"
#include "platform/input.hpp"

namespace orivane::input {

// 0xE8 down and up: a key no keyboard has, typed between a modifier's press and release.
std::vector<platform::KeyStep> dummy_key_sequence();
std::vector<platform::KeyStep> ctrl_alt_tab_sequence();

// One batch, every event marked. Failures (a higher-integrity window has the focus) are the caller's to ignore.
core::Result<void> send_key_sequence(platform::Input& input, std::span<const platform::KeyStep> steps);

// Opens the system's own task switcher 60 ms after the request, as one batch; ends early when stopped.
void send_ctrl_alt_tab(platform::Input& input, const core::Clock& clock, core::StopToken stop);

// The thread "input-inject", which injects the batches the hook queues, so the hook itself never waits on the
// system. Its queue is bounded: a batch that does not fit is refused at once.
class KeyInjector {
 public:
  static constexpr std::size_t capacity = 16;
  explicit KeyInjector(platform::Input& input);
  // False when the batch cannot be queued.
  bool queue(std::span<const platform::KeyStep> steps);

 private:
  using Queue = std::pair<core::Sender<std::vector<platform::KeyStep>>, core::Receiver<std::vector<platform::KeyStep>>>;
  KeyInjector(platform::Input& input, Queue queue);

  core::Sender<std::vector<platform::KeyStep>> m_sender;
  core::NamedThread m_thread;
};

}  // namespace orivane::input
