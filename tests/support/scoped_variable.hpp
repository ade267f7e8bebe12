#pragma once
// A variable of this process's environment set for one test (and for the programs it starts), removed again at the
// end.

#include <cstdlib>

namespace orivane::testing_support {

class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : m_name(name) { ::setenv(name, value, 1); }
  ~ScopedVariable() { ::unsetenv(m_name); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* m_name;
};

}  // namespace orivane::testing_support
