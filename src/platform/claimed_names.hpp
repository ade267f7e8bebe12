#pragma once
// Names this process has taken for itself (the mutexes it holds, the window classes of its running hosts), for
// the implementations: a second claim of a name fails until the first is given back.

#include <mutex>
#include <set>
#include <string>

namespace orivane::platform {

class ClaimedNames {
 public:
  // False when the name is claimed already.
  bool claim(const std::string& name) {
    std::lock_guard hold(m_lock);
    return m_names.insert(name).second;
  }
  void give_back(const std::string& name) {
    std::lock_guard hold(m_lock);
    m_names.erase(name);
  }

 private:
  std::mutex m_lock;
  std::set<std::string> m_names;
};

}  // namespace orivane::platform
