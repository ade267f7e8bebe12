#pragma once
// "Something changed and is not saved yet": set from any thread, read and cleared like an atomic bool, and
// waited on by the one thread that saves, so that thread sleeps until there is work instead of waking
// on a period to look.

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "core/clock.hpp"
#include "core/stop.hpp"

namespace orivane::core {

class DirtyFlag {
 public:
  DirtyFlag() = default;
  DirtyFlag(const DirtyFlag&) = delete;
  DirtyFlag& operator=(const DirtyFlag&) = delete;

  void store(bool value);
  DirtyFlag& operator=(bool value) {
    store(value);
    return *this;
  }
  bool load() const { return m_value.load(); }
  operator bool() const { return load(); }
  bool exchange(bool value);

  // Blocks until the flag is set or a stop is requested; true when it is set.
  bool wait_until_set(core::StopToken stop) const;
  // The same, giving up too once `clock` reaches `deadline`.
  bool wait_until_set(core::StopToken stop, const Clock& clock, SteadyTime deadline) const;

 private:
  std::atomic<bool> m_value{false};
  mutable std::mutex m_mutex;
  mutable std::condition_variable_any m_set;
};

}  // namespace orivane::core
