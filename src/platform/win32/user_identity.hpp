#pragma once
// Who a process runs as: the user's security identifier, to name what belongs to one user and to check that a
// process found by name is that user's.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace orivane::platform::win32 {

// This process's user as a SID text ("S-1-5-21-…"); none when the token cannot be read.
std::optional<std::string> own_user_sid();

// Memory the system handed out with LocalAlloc.
struct LocalMemory {
  void operator()(void* memory) const;
};
// A self-relative security descriptor (a PSECURITY_DESCRIPTOR).
using SecurityDescriptor = std::unique_ptr<void, LocalMemory>;

// A descriptor whose access list lets this process's user alone in, for an object that other users of the machine
// could otherwise open (a pipe's default security lets everyone read), labelled medium integrity with no read or write
// from below, so that none of the user's programs of low integrity may open it either; none when the token cannot be
// read.
SecurityDescriptor own_user_only_security();

// Whether that process runs as this process's user; false when it cannot be told (a process of another user
// cannot even be opened for the question).
bool runs_as_own_user(std::uint32_t process_id);

}  // namespace orivane::platform::win32
