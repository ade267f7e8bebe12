#include <gtest/gtest.h>

#include "contract/contract_world.hpp"
#include "core/env.hpp"

namespace orivane::contract {
namespace {

// Guards against the C library's getenv, which on Windows gives the ANSI code page: a profile path outside it
// arrived mangled, and the OneDrive test and the Desktop fallback never matched it.
TEST(EnvironmentContract, AValueOutsideTheAnsiCodePageArrivesWhole) {
  const std::string profile = "C:\\Users\\Zoë Ørsted\\桌面 🗂";
  ContractWorld::set_environment_variable("OrivaneContractProfile", profile);
  ContractWorld::set_environment_variable("ORIVANE_CONTRACT_PROFILE", profile);
  EXPECT_EQ(core::system_env_var("OrivaneContractProfile"), profile);
  EXPECT_EQ(core::env_var("CONTRACT_PROFILE"), profile);
  ContractWorld::set_environment_variable("OrivaneContractProfile", std::nullopt);
  ContractWorld::set_environment_variable("ORIVANE_CONTRACT_PROFILE", std::nullopt);
  EXPECT_EQ(core::system_env_var("OrivaneContractProfile"), std::nullopt);
  EXPECT_EQ(core::env_var("CONTRACT_PROFILE"), std::nullopt);
}

}  // namespace
}  // namespace orivane::contract
