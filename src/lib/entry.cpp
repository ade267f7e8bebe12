#include "lib/entry.hpp"

#include <cstdlib>

namespace orivane::lib {

void program_entry(int, char**) { std::exit(0); }

}  // namespace orivane::lib
