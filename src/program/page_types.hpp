#pragma once
// The TypeScript interfaces of every record a page receives, printed from the records' field tables, and the
// numbers a fence is laid out by (`fenceLayout`) and the dock's reserve is made of (`dockReserveLayout`), into
// ui/src/shell/records.gen.ts (tools/page_types; scripts/build regenerates it, a test fails when it is stale).

#include <string>

#include "core/result.hpp"

namespace orivane::program {

// The whole file's text; fails when two different records share an interface name.
core::Result<std::string> page_types_text();

}  // namespace orivane::program
