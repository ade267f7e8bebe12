#pragma once
// Objects given back after use and taken again by the next user on any thread, so a hot path reuses its buffers'
// memory rather than allocating it on every call. Not a thread-local: one with a destructor corrupts the heap when a
// thread of the Windows build ends (mingw-w64 frees its storage before running the destructor).

#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace orivane::core {

template <typename T>
class SparePool {
 public:
  explicit SparePool(std::size_t capacity) : m_capacity(capacity) { m_spares.reserve(capacity); }

  // A kept object with whatever its last user left in it, or a new one when none is kept.
  T take() {
    std::lock_guard guard(m_lock);
    if (m_spares.empty()) return T{};
    T object = std::move(m_spares.back());
    m_spares.pop_back();
    return object;
  }

  // Keeps `object` for the next take; dropped when the pool is full.
  void give_back(T object) {
    std::lock_guard guard(m_lock);
    if (m_spares.size() < m_capacity) m_spares.push_back(std::move(object));
  }

 private:
  std::mutex m_lock;
  std::vector<T> m_spares;
  const std::size_t m_capacity;
};

// The process's one pool of spare `T`s, kept up to about as many as threads take at once. Never destroyed: a reader
// thread nobody joins may still take from it while the process ends.
template <typename T>
SparePool<T>& spares() {
  static auto* const pool = new SparePool<T>(8);
  return *pool;
}

}  // namespace orivane::core
