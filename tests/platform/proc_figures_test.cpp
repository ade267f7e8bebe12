#include "platform/sim/proc_figures.hpp"

#include <gtest/gtest.h>

namespace orivane::platform::sim {
namespace {

TEST(ProcFigures, KernelTextsAreReadAndOddOnesGiveNothing) {
  const auto times = parse_cpu_times("cpu  10 2 8 70 5 1 1 3 4 0\ncpu0 1 1 1 1\n");
  ASSERT_TRUE(times.has_value());
  EXPECT_EQ(times->busy, 10U + 2 + 8 + 1 + 1 + 3);  // guest time is already inside user time
  EXPECT_EQ(times->idle, 75U);
  EXPECT_EQ(parse_cpu_times("cpu  1 2 3\n"), std::nullopt);  // too short to hold the idle time
  EXPECT_EQ(parse_cpu_times("cpu0 1 2 3 4\n"), std::nullopt);
  EXPECT_EQ(parse_cpu_times("cpu  1 2 x 4\n"), std::nullopt);
  EXPECT_EQ(parse_cpu_times(""), std::nullopt);

  EXPECT_EQ(load_between({100, 300}, {175, 325}), 75.0);
  EXPECT_EQ(load_between({100, 300}, {100, 300}), std::nullopt);  // no time passed
  EXPECT_EQ(load_between({100, 300}, {90, 400}), std::nullopt);   // counters went back

  const auto memory = parse_mem_info("MemTotal:       16 kB\nMemFree: 1 kB\nMemAvailable:    4 kB\n");
  ASSERT_TRUE(memory.has_value());
  EXPECT_EQ(memory->total, 16U * 1024);
  EXPECT_EQ(memory->available, 4U * 1024);
  for (const char* odd :
       {"MemTotal: 16 kB\n", "MemTotal: 16 MB\nMemAvailable: 4 kB\n", "MemTotal: -16 kB\nMemAvailable: 4 kB\n",
        "MemTotal: 99999999999999999999 kB\nMemAvailable: 4 kB\n"}) {
    EXPECT_EQ(parse_mem_info(odd), std::nullopt) << odd;
  }

  const auto cpu =
      parse_cpu_info("processor\t: 0\nmodel name\t:  Sim  CPU \ncpu MHz\t\t: 2399.6\n\nmodel name\t: other\n");
  EXPECT_EQ(cpu.name, "Sim  CPU");
  EXPECT_EQ(cpu.mhz, 2400U);
  EXPECT_EQ(parse_cpu_info("cpu MHz : fast\n").mhz, std::nullopt);

  EXPECT_EQ(parse_resident_pages("5000 1234 100 10 0 200 0\n"), 1234U);
  EXPECT_EQ(parse_resident_pages("5000\n"), std::nullopt);
  EXPECT_EQ(parse_number(" 45000\n"), 45000U);
  EXPECT_EQ(parse_number("45.0"), std::nullopt);
}

}  // namespace
}  // namespace orivane::platform::sim
