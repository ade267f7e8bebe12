// Message boxes of the simulated world: recorded in its `message_boxes` list, closed at once, since no person
// sits at the simulated screen.
#include "platform/message_boxes.hpp"
#include "platform/sim/entries/world_entries.hpp"
#include "platform/sim/services.hpp"

namespace orivane::platform::sim {
namespace {

class SimMessageBoxes final : public MessageBoxes {
 public:
  explicit SimMessageBoxes(std::shared_ptr<World> world) : m_world(std::move(world)) {}

  void show(std::string_view title, std::string_view text, MessageKind kind) override {
    const MessageBoxEntry entry{std::string(title), std::string(text),
                                kind == MessageKind::error ? "error" : "information"};
    // A record that cannot be written loses nothing the program needs: its caller has said the same elsewhere.
    (void)m_world->update([&entry](boost::json::object& state) -> core::Result<void> {
      return append_world_record(state, "message_boxes", entry);
    });
  }

 private:
  std::shared_ptr<World> m_world;
};

}  // namespace

std::unique_ptr<MessageBoxes> make_sim_message_boxes(std::shared_ptr<World> world) {
  return std::make_unique<SimMessageBoxes>(std::move(world));
}

}  // namespace orivane::platform::sim

namespace orivane::platform {

// A Linux program prints its texts to the terminal it was started from.
void show_message_without_platform(std::string_view, std::string_view, MessageKind) {}

}  // namespace orivane::platform
