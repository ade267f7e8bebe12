#include "lib/entry.hpp"

#include "lib/desktop_app.hpp"

namespace orivane::lib {

void program_entry(int, char**) { run_desktop_application(); }

}  // namespace orivane::lib
