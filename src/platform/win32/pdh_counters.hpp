#pragma once
// The performance-counter query the system monitor reads: counters added by their English names, so
// they are found whatever the system's language.

#include <pdh.h>
#include <windows.h>

#include <optional>
#include <string_view>
#include <vector>

namespace orivane::platform::win32 {

class CounterQuery {
 public:
  // None when the query cannot be opened.
  static std::optional<CounterQuery> open();
  CounterQuery(CounterQuery&& other) noexcept;
  CounterQuery& operator=(CounterQuery&&) = delete;
  CounterQuery(const CounterQuery&) = delete;
  CounterQuery& operator=(const CounterQuery&) = delete;
  ~CounterQuery();

  // None when the counter cannot be added (a missing object on this system).
  std::optional<PDH_HCOUNTER> add(std::wstring_view english_path);
  void collect();

 private:
  explicit CounterQuery(PDH_HQUERY query) : m_query(query) {}
  PDH_HQUERY m_query = nullptr;
};

// The counter's value when the call succeeds, the data is valid or new, and the value is finite.
std::optional<double> pdh_counter_value(PDH_HCOUNTER counter);
// The valid, finite values of a wildcard counter's instances in the order returned; empty on any failure.
std::vector<double> pdh_counter_array(PDH_HCOUNTER counter);

}  // namespace orivane::platform::win32
