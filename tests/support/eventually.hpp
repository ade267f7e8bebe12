#pragma once
// Waits for what another thread or process brings about: checks until the check holds or a deadline in real
// time passes. The deadline is generous, since CI may run the other side on two busy cores (or under Wine); a
// passing test never reaches it, and the short pause between checks only paces the polling.

#include <chrono>
#include <thread>

namespace orivane::testing_support {

inline constexpr std::chrono::seconds generous_deadline{120};

template <typename Check>
bool eventually(Check check, std::chrono::steady_clock::duration within = generous_deadline) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (!check()) {
    if (std::chrono::steady_clock::now() >= deadline) return check();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace orivane::testing_support
