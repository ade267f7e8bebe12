#include "core/id.hpp"

#include <atomic>
#include <charconv>
#include <cstdint>

namespace orivane::core {
namespace {

std::atomic<std::uint32_t> g_id_counter{0};

template <typename Number>
void append_number(std::string& out, Number value, int base) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value, base).ptr;
  out.append(digits, end);
}

}  // namespace

std::string new_id(std::string_view prefix, const Clock& clock) {
  const std::uint32_t count = g_id_counter.fetch_add(1, std::memory_order_relaxed);
  std::string id(prefix);
  id += '-';
  append_number(id, unix_milliseconds(clock), 10);
  append_number(id, count, 16);
  return id;
}

}  // namespace orivane::core
