#include "platform/win32/pdh_counters.hpp"

#include <pdhmsg.h>

#include <cmath>
#include <string>
#include <utility>

namespace orivane::platform::win32 {
namespace {

bool usable(DWORD status, double value) {
  return (status == PDH_CSTATUS_VALID_DATA || status == PDH_CSTATUS_NEW_DATA) && std::isfinite(value);
}

}  // namespace

std::optional<CounterQuery> CounterQuery::open() {
  PDH_HQUERY query = nullptr;
  if (::PdhOpenQueryW(nullptr, 0, &query) != ERROR_SUCCESS) return std::nullopt;
  return CounterQuery(query);
}

CounterQuery::CounterQuery(CounterQuery&& other) noexcept : m_query(std::exchange(other.m_query, nullptr)) {}

CounterQuery::~CounterQuery() {
  if (m_query != nullptr) ::PdhCloseQuery(m_query);
}

std::optional<PDH_HCOUNTER> CounterQuery::add(std::wstring_view english_path) {
  PDH_HCOUNTER counter = nullptr;
  if (::PdhAddEnglishCounterW(m_query, std::wstring(english_path).c_str(), 0, &counter) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return counter;
}

void CounterQuery::collect() { (void)::PdhCollectQueryData(m_query); }

std::optional<double> pdh_counter_value(PDH_HCOUNTER counter) {
  PDH_FMT_COUNTERVALUE value{};
  if (::PdhGetFormattedCounterValue(counter, PDH_FMT_DOUBLE, nullptr, &value) != ERROR_SUCCESS) return std::nullopt;
  if (!usable(value.CStatus, value.doubleValue)) return std::nullopt;
  return value.doubleValue;
}

std::vector<double> pdh_counter_array(PDH_HCOUNTER counter) {
  DWORD size = 0;
  DWORD count = 0;
  if (::PdhGetFormattedCounterArrayW(counter, PDH_FMT_DOUBLE, &size, &count, nullptr) !=
          static_cast<PDH_STATUS>(PDH_MORE_DATA) ||
      size == 0) {
    return {};
  }
  std::vector<unsigned char> buffer(size);
  auto* items = reinterpret_cast<PDH_FMT_COUNTERVALUE_ITEM_W*>(buffer.data());
  if (::PdhGetFormattedCounterArrayW(counter, PDH_FMT_DOUBLE, &size, &count, items) != ERROR_SUCCESS) return {};
  std::vector<double> values;
  for (DWORD i = 0; i < count; ++i) {
    if (usable(items[i].FmtValue.CStatus, items[i].FmtValue.doubleValue))
      values.push_back(items[i].FmtValue.doubleValue);
  }
  return values;
}

}  // namespace orivane::platform::win32
