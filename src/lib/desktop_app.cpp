#include "lib/desktop_app.hpp"

#include <cstdlib>

namespace orivane::lib {

void run_desktop_application() { std::exit(0); }

}  // namespace orivane::lib
