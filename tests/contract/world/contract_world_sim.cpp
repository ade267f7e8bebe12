// The contract tests' world on Linux: the simulated Windows world, with the contract helper as our executable.
#include "contract/contract_world.hpp"
#include "core/winpath.hpp"
#include "support/sim_world.hpp"

namespace orivane::contract {

struct ContractWorld::State {
  testing::SimWorld sim{platform::PlatformOptions{.self_executable = CONTRACT_HELPER}};
  std::string scratch = testing::SimWorld::desktop;
};

ContractWorld::ContractWorld() : m_state(std::make_unique<State>()) {}
ContractWorld::~ContractWorld() = default;

platform::Platform& ContractWorld::platform() { return m_state->sim.platform(); }
const std::string& ContractWorld::scratch() const { return m_state->scratch; }
std::string ContractWorld::in_scratch(std::string_view name) const { return core::winpath::join(scratch(), name); }

std::optional<std::string> ContractWorld::missing(Capability) { return std::nullopt; }

}  // namespace orivane::contract
