#include "platform/standard_streams.hpp"

namespace orivane::platform {

// A Linux process starts with its streams, and its lines already end in a line feed.
void connect_standard_streams() {}

}  // namespace orivane::platform
