#include "platform/sim/proc_figures.hpp"

#include <charconv>
#include <limits>

#include "core/text.hpp"

namespace orivane::platform::sim {
namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The next blank-separated word of `rest`, which moves past it; empty at the end.
std::string_view next_word(std::string_view& rest) {
  std::size_t start = 0;
  while (start < rest.size() && blank(rest[start])) ++start;
  std::size_t end = start;
  while (end < rest.size() && !blank(rest[end])) ++end;
  const auto word = rest.substr(start, end - start);
  rest.remove_prefix(end);
  return word;
}

std::optional<std::uint64_t> whole_number(std::string_view word) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size() || word.empty()) return std::nullopt;
  return value;
}

// The value after "key:" on the line that starts with `key`, for "key : value" and "key:   value kB" alike.
std::optional<std::string_view> field(std::string_view text, std::string_view key) {
  std::string_view rest = text;
  while (!rest.empty()) {
    const auto cut = rest.find('\n');
    const auto line = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    if (core::trim(line.substr(0, colon)) == key) return core::trim(line.substr(colon + 1));
  }
  return std::nullopt;
}

std::optional<std::uint64_t> kilobytes_field(std::string_view text, std::string_view key) {
  auto value = field(text, key);
  if (!value) return std::nullopt;
  std::string_view rest = *value;
  const auto number = whole_number(next_word(rest));
  const auto unit = next_word(rest);
  if (!number || (unit != "kB" && !unit.empty()) || !next_word(rest).empty()) return std::nullopt;
  if (*number > std::numeric_limits<std::uint64_t>::max() / 1024) return std::nullopt;
  return *number * 1024;
}

}  // namespace

std::optional<CpuTimes> parse_cpu_times(std::string_view proc_stat) {
  std::string_view rest = proc_stat.substr(0, proc_stat.find('\n'));
  if (next_word(rest) != "cpu") return std::nullopt;
  // user nice system idle iowait irq softirq steal; guest time is already inside user and nice.
  std::uint64_t ticks[8] = {};
  std::size_t read = 0;
  for (; read < 8; ++read) {
    const auto word = next_word(rest);
    if (word.empty()) break;
    const auto number = whole_number(word);
    if (!number) return std::nullopt;
    ticks[read] = *number;
  }
  if (read < 4) return std::nullopt;
  const std::uint64_t idle = ticks[3] + ticks[4];
  std::uint64_t busy = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    if (i != 3 && i != 4) busy += ticks[i];
  }
  return CpuTimes{busy, idle};
}

std::optional<double> load_between(const CpuTimes& before, const CpuTimes& after) {
  if (after.busy < before.busy || after.idle < before.idle) return std::nullopt;
  const std::uint64_t busy = after.busy - before.busy;
  const std::uint64_t total = busy + (after.idle - before.idle);
  if (total == 0) return std::nullopt;
  return 100.0 * static_cast<double>(busy) / static_cast<double>(total);
}

CpuInfo parse_cpu_info(std::string_view proc_cpuinfo) {
  CpuInfo info;
  // Only the first processor's block: every later one repeats the name.
  const auto block = proc_cpuinfo.substr(0, proc_cpuinfo.find("\n\n"));
  if (auto name = field(block, "model name")) info.name = std::string(*name);
  if (auto mhz = field(block, "cpu MHz")) {
    double value = 0;
    const auto [end, error] = std::from_chars(mhz->data(), mhz->data() + mhz->size(), value);
    if (error == std::errc{} && end == mhz->data() + mhz->size() && value >= 1 && value < 1e6) {
      info.mhz = static_cast<std::uint32_t>(value + 0.5);
    }
  }
  return info;
}

std::optional<MemInfo> parse_mem_info(std::string_view proc_meminfo) {
  const auto total = kilobytes_field(proc_meminfo, "MemTotal");
  const auto available = kilobytes_field(proc_meminfo, "MemAvailable");
  if (!total || !available) return std::nullopt;
  return MemInfo{*total, *available};
}

std::optional<std::uint64_t> parse_number(std::string_view text) { return whole_number(core::trim(text)); }

std::optional<std::uint64_t> parse_resident_pages(std::string_view statm) {
  std::string_view rest = statm;
  if (!whole_number(next_word(rest))) return std::nullopt;
  return whole_number(next_word(rest));
}

}  // namespace orivane::platform::sim
