#pragma once
// A console reporter that also keeps each benchmark's real time, so that main() can print the ratios
// between the program's work and its floor measured in the same run. With --benchmark_repetitions the
// median is kept, never the last aggregate (which would be the standard deviation).

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace orivane::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if ((run.run_type == Run::RT_Iteration && run.iterations > 0) || median) {
        // By the function's name, and with its arguments ("BM_Name/200") for a benchmark run at several.
        for (const std::string& name :
             {run.run_name.function_name, run.run_name.function_name + "/" + run.run_name.args}) {
          m_times[name] = run.GetAdjustedRealTime();
          for (const auto& [counter_name, counter] : run.counters) m_counters[name][counter_name] = counter.value;
        }
      }
    }
  }
  double time(const std::string& name) const { return m_times.at(name); }
  // A figure the benchmark reported itself (state.counters), such as a percentile.
  double counter(const std::string& name, const std::string& counter) const { return m_counters.at(name).at(counter); }
  // A --benchmark_filter may leave some out; their ratios are then not printed.
  bool ran(const std::string& name) const { return m_times.contains(name); }

 private:
  std::map<std::string, double> m_times;
  std::map<std::string, std::map<std::string, double>> m_counters;
};

}  // namespace orivane::bench
