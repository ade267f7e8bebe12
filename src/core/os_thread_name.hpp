#pragma once
// The one thread service core needs from the operating system: telling it a thread's name, so that
// profilers and `top -H` show it. Each build links exactly one implementation from src/platform/ (chosen in
// src/core/CMakeLists.txt, as the Unicode backend is), because core cannot depend on the platform module.

#include <string_view>

namespace orivane::core::os {

// Names the calling thread for the operating system, shortened to what it keeps; failures are ignored,
// since the name only helps a person reading a profile.
void set_thread_name(std::string_view name);

}  // namespace orivane::core::os
