#pragma once
// A kill between a file's write to its temporary twin and the rename over the file leaves the twin behind, and
// nothing else ever removes it. Start-up removes them, before anything writes through them again.

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.hpp"

namespace orivane::program {

// The temporary twins of this program's own files in the data directory: only these names are ever removed.
std::vector<std::string> own_temporary_names();

// Removes those that exist in `data_dir`, logging each.
void remove_leftover_temporaries(platform::Files& files, std::string_view data_dir);

}  // namespace orivane::program
