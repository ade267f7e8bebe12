/*
 * Pins down the arithmetic behind a system monitor sample: which raw readings count, how results
 * are bounded, and how a finished sample becomes JSON. The functions are called directly with
 * literal values, so no thread, clock or file tree takes part. An absent figure and a figure of
 * zero are kept apart throughout, and the payload test shows where that difference ends up: null
 * against 0.
 */
#include "sysmon/figures.hpp"

#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>
#include <cmath>
#include <limits>
#include <string>

namespace orivane::sysmon {
namespace {

using platform::ProcessMemory;

// Readings come in kelvin and 273.15 is taken off, so 318.15 gives 45 and beats 308.15, which
// would give 35. Both limits are exclusive, and filtering comes before the maximum: taking the
// maximum first would let 500.0 win and lose the good zones.
TEST(SysmonFigures, CpuTemperatureKeepsTheHottestZoneInsideTheSaneRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    std::vector<double> kelvin;
    std::optional<double> celsius;
  } cases[] = {
      {{}, std::nullopt},
      {{0.0}, std::nullopt},                 // a zone that reports nothing
      {{404.0}, std::nullopt},               // above 403 K: a broken sensor
      {{274.15, 403.15}, std::nullopt},      // exactly 1 °C and 130 °C are outside
      {{0.0, 318.15, 500.0, 308.15}, 45.0},  // the out-of-range ones do not hide the rest
      {{nan, 300.15}, 27.0},
  };
  for (const auto& c : cases) {
    const auto got = cpu_temperature(c.kelvin);
    // Equal presence is asserted before the values are compared, so once `got` holds a value
    // `c.celsius` does too and both can be dereferenced.
    ASSERT_EQ(got.has_value(), c.celsius.has_value()) << c.kelvin.size();
    if (got) {
      EXPECT_NEAR(*got, *c.celsius, 1e-9);
    }
  }
}

TEST(SysmonFigures, EngineSumClockAndMemoryRules) {
  // No engines at all gives no figure, which is not the same as a load of 0. Otherwise the sum is
  // held to 0 to 100: 70 + 60 + 5 = 135 becomes 100.
  EXPECT_EQ(engine_load_sum({}), std::nullopt);
  EXPECT_EQ(engine_load_sum({30, 20.5}), 50.5);
  EXPECT_EQ(engine_load_sum({70, 60, 5}), 100.0);
  EXPECT_EQ(engine_load_sum({-3}), 0.0);

  EXPECT_EQ(cpu_mhz(std::nullopt, 120.0), 0.0);  // no base clock: nothing to scale
  EXPECT_EQ(cpu_mhz(3000, std::nullopt), 3000.0);
  // The second argument is a percentage of the base clock: 3000 * 120 / 100 = 3600. A missing or
  // infinite percentage leaves the base clock as it is.
  EXPECT_EQ(cpu_mhz(3000, 120.0), 3600.0);
  EXPECT_EQ(cpu_mhz(3000, std::numeric_limits<double>::infinity()), 3000.0);

  EXPECT_EQ(memory_used({16'000, 4'000}), 12'000U);
  EXPECT_EQ(memory_used({4'000, 16'000}), 0U);  // available above total must not wrap around
  EXPECT_EQ(memory_used({0, 0}), 0U);
}

TEST(SysmonFigures, LargestProcessesAreFiveByMemoryThenPid) {
  // Pid 0 has the most memory here and must still be dropped. Of the seven others the five largest
  // stay, so "e" and "f" fall off. "b2" is listed before "b1" with equal memory, which shows that
  // the lower pid decides the tie and not the input order.
  const std::vector<ProcessMemory> listed = {
      {"idle", 0, 900}, {"e", 50, 10},   {"d", 40, 20},  {"b2", 31, 300},
      {"a", 7, 500},    {"b1", 30, 300}, {"c", 12, 100}, {"f", 60, 5},
  };
  const auto kept = largest_processes(listed);
  std::vector<std::uint32_t> pids;
  for (const auto& entry : kept) pids.push_back(entry.pid);
  EXPECT_EQ(pids, (std::vector<std::uint32_t>{7, 30, 31, 12, 40}));
  EXPECT_EQ(kept[1].name, "b1");
  EXPECT_EQ(kept[1].memory, 300U);
  EXPECT_TRUE(largest_processes({{"idle", 0, 1}}).empty());
}

TEST(SysmonFigures, IntervalIsBoundedWhereItIsUsed) {
  const struct {
    std::uint64_t stored;
    std::chrono::milliseconds used;
  } cases[] = {
      {0, std::chrono::milliseconds{500}},  // never spins
      {100, std::chrono::milliseconds{500}},
      {2000, std::chrono::milliseconds{2000}},
      {60000, std::chrono::milliseconds{10000}},
      {std::numeric_limits<std::uint64_t>::max(), std::chrono::milliseconds{10000}},  // never overflows a deadline
  };
  for (const auto& c : cases) {
    config::Settings settings;
    settings.sysmon_interval_ms = c.stored;
    EXPECT_EQ(sampling_interval(settings), c.used) << c.stored;
    // Bounding yields a new value and leaves the stored setting as the user wrote it.
    EXPECT_EQ(settings.sysmon_interval_ms, c.stored);
  }
}

TEST(SysmonSample, PayloadKeepsKeyOrderAndWritesMissingFiguresAsNull) {
  SysmonSample sample;
  sample.cpu_name = "Test CPU";
  sample.cpu_usage = std::numeric_limits<double>::quiet_NaN();
  sample.cpu_mhz = 2400;
  sample.mem_used = 3;
  sample.mem_total = 8;
  sample.vram_total = 0;
  // `auto` makes an object of its own here, so `written` outlives the temporary payload.
  const auto written = sample_payload(sample).as_object();
  std::vector<std::string> keys;
  for (const auto& [key, value] : written) keys.emplace_back(key);
  // boost::json::object iterates in insertion order, so this comparison fixes the order in which
  // the keys are written.
  EXPECT_EQ(keys, (std::vector<std::string>{"cpuName", "cpuUsage", "cpuMhz", "cpuTemp", "memUsed", "memTotal",
                                            "gpuName", "gpuUsage", "gpuMhz", "gpuTemp", "vramUsed", "vramTotal",
                                            "processes", "processesSkipped"}));
  EXPECT_TRUE(written.at("cpuUsage").is_null());  // not finite
  EXPECT_EQ(written.at("cpuMhz").to_number<double>(), 2400.0);
  EXPECT_EQ(written.at("memUsed").to_number<std::uint64_t>(), 3U);
  // `vram_used` was never set and becomes null, while `vram_total` was set to 0 and stays a
  // number.
  EXPECT_TRUE(written.at("vramUsed").is_null());
  EXPECT_EQ(written.at("vramTotal").to_number<std::uint64_t>(), 0U);
  EXPECT_TRUE(written.at("processes").is_null());
  sample.processes = std::vector<ProcessEntry>{{"a.exe", 4, 1024}};
  const auto payload = sample_payload(sample);
  EXPECT_EQ(boost::json::serialize(payload.at("processes")), R"([{"name":"a.exe","pid":4,"memory":1024}])");
}

}  // namespace
}  // namespace orivane::sysmon
