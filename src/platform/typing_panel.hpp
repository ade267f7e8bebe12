#pragma once
// The simulated world's keyboard and mouse for a person at the control page: events go into the world's input
// queue, and the record shows what the hook passed, swallowed and injected. None where the real system serves.

#include <boost/json.hpp>
#include <memory>

#include "core/result.hpp"
#include "platform/input.hpp"

namespace orivane::platform {

class TypingPanel {
 public:
  virtual ~TypingPanel() = default;
  // Events of the form {"key": 1-255, "up": bool, "extra": n} or {"mouse": "move"|"left"|"right"|"middle"|"x1"|
  // "x2"|"wheel", "up", "x", "y"}, queued together in one change, so they are delivered as one run; any other form
  // fails with the reason and queues nothing.
  virtual core::Result<void> queue(const boost::json::array& events) = 0;
  // {"held", "hooks", "delivered", "sent"}, the newest `limit` entries of the last two.
  virtual boost::json::object record(std::size_t limit) = 0;
};

std::unique_ptr<TypingPanel> make_typing_panel(Input& input);

}  // namespace orivane::platform
