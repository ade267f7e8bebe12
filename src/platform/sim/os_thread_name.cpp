// Built into core (see src/core/CMakeLists.txt): the one place core reaches the operating system.
#include "core/os_thread_name.hpp"

#include <pthread.h>

#include <string>

namespace orivane::core::os {

void set_thread_name(std::string_view name) {
  constexpr std::size_t kept = 15;  // the kernel keeps 16 bytes with the terminating zero
  const std::string text(name.substr(0, kept));
  (void)::pthread_setname_np(::pthread_self(), text.c_str());
}

}  // namespace orivane::core::os
