#include "platform/sim/services.hpp"

namespace orivane::platform::sim {
namespace {

// Linux has no COM; the apartment is only recorded per thread so that callers can be checked.
class SimCom final : public Com {
 public:
  void init_single_threaded() override { t_initialised = true; }
  bool initialised_on_this_thread() override { return t_initialised; }

 private:
  static thread_local bool t_initialised;
};

thread_local bool SimCom::t_initialised = false;

}  // namespace

std::unique_ptr<Com> make_sim_com() { return std::make_unique<SimCom>(); }

}  // namespace orivane::platform::sim
