#include "core/env.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orivane::core {
namespace {

TEST(EnvVar, PrefersCurrentPrefixAndFallsBackOnInvalidUnicode) {
  ::unsetenv("ORIVANE_T_ENV");
  ::unsetenv("TELLUMO_T_ENV");
  EXPECT_FALSE(env_var("T_ENV"));

  ::setenv("TELLUMO_T_ENV", "old", 1);
  EXPECT_EQ(env_var("T_ENV"), "old");

  ::setenv("ORIVANE_T_ENV", "", 1);
  EXPECT_EQ(env_var("T_ENV"), "");  // an empty value is still a value

  ::setenv("ORIVANE_T_ENV", "\xff\xfe", 1);
  EXPECT_EQ(env_var("T_ENV"), "old");  // not valid UTF-8: read as unset
}

}  // namespace
}  // namespace orivane::core
