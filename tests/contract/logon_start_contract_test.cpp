// Start at logon through the current user's Run value.
#include <gtest/gtest.h>

#include "contract/contract_world.hpp"
#include "platform/logon_start.hpp"
#include "platform/types.hpp"

namespace orivane::contract {
namespace {

using platform::RegistryRoot;

// Whether the entry says it is on; a failed question fails the test.
bool is_on(const platform::LogonStart& entry) {
  const auto on = entry.query();
  EXPECT_TRUE(on) << on.error().message;
  return on && *on;
}

TEST(LogonStartContract, TheRunValueHoldsTheCommandLineWhileOnAndIsGoneWhenOff) {
  ContractWorld world;
  auto& registry = world.platform().registry;
  const std::string command = "\"C:\\Program Files\\Orivane Contract\\orivane.exe\" --autostart";
  platform::LogonStart entry(registry, "OrivaneContract", command);
  ASSERT_TRUE(entry.disable());
  EXPECT_FALSE(is_on(entry));

  ASSERT_TRUE(entry.enable());
  EXPECT_TRUE(is_on(entry));
  const auto stored = registry.read(RegistryRoot::current_user, platform::run_key, "OrivaneContract");
  ASSERT_TRUE(stored) << stored.error().message;
  EXPECT_EQ(*stored, platform::RegistryValue::string(command));
  // The entry of a copy of the program somewhere else is not this one's.
  EXPECT_FALSE(is_on(platform::LogonStart(registry, "OrivaneContract", "\"D:\\orivane.exe\" --autostart")));

  ASSERT_TRUE(entry.disable());
  EXPECT_FALSE(is_on(entry));
  const auto gone = registry.read(RegistryRoot::current_user, platform::run_key, "OrivaneContract");
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().code, platform::error_code::file_not_found);
  EXPECT_TRUE(entry.disable());
}

}  // namespace
}  // namespace orivane::contract
