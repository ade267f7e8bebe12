#include "platform/early_end_request.hpp"

namespace orivane::platform {

// Windows asks a program to end only through its top-level windows at the session's end, and the watch's own
// window hears that from the moment it exists; before it, the program has no window to be asked through.
void hold_end_requests() {}

}  // namespace orivane::platform
