#include "platform/process_end.hpp"

#include <cstdlib>

namespace orivane::platform {

void end_this_process(int code) { std::_Exit(code); }

}  // namespace orivane::platform
