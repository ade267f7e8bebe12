#pragma once
// A small /proc and /sys tree for the system monitor's tests: a processor, its load counters, memory, a few
// processes and thermal zones, each file written as the kernel writes it and changeable mid-test.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "support/temp_folder.hpp"

namespace orivane::sysmon::testing {

class FixtureTree {
 public:
  FixtureTree() {
    put("proc/cpuinfo",
        "processor\t: 0\nmodel name\t: Fixture(R) Core(TM) i7-1234 CPU @ 2.40GHz\ncpu MHz\t\t: 2400.000\n\n"
        "processor\t: 1\nmodel name\t: Fixture(R) Core(TM) i7-1234 CPU @ 2.40GHz\n\n");
    put("proc/stat", "cpu  100 0 100 800 0 0 0 0 0 0\ncpu0 100 0 100 800 0 0 0 0 0 0\n");
    put("proc/meminfo", "MemTotal:       16384000 kB\nMemFree:         1000000 kB\nMemAvailable:    4096000 kB\n");
    put("sys/class/thermal/thermal_zone0/temp", "45000\n");
    put("sys/class/thermal/thermal_zone1/temp", "0\n");
    process(1, "init", 100);
    process(42, "editor", 3000);
    process(77, "browser", 9000);
  }

  std::string proc() const { return (m_root.path() / "proc").string(); }
  std::string sys() const { return (m_root.path() / "sys").string(); }

  void put(std::string_view relative, std::string_view bytes) const {
    const auto path = m_root.path() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  void remove(std::string_view relative) const { std::filesystem::remove_all(m_root.path() / relative); }

  // A process with its command name and resident pages (statm's second field).
  void process(int pid, std::string_view name, std::uint64_t pages) const {
    const std::string folder = "proc/" + std::to_string(pid);
    put(folder + "/comm", std::string(name) + "\n");
    put(folder + "/statm", "5000 " + std::to_string(pages) + " 100 10 0 200 0\n");
  }

 private:
  testing_support::TempFolder m_root;
};

}  // namespace orivane::sysmon::testing
