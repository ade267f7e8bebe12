#pragma once
// The pie's threads in the running application: "pie-dispatch", which consumes the hot key's signals, and the
// pre-builder, told of every change of the hot key. Both stop and are joined when the runtime goes.

#include <memory>

#include "state/desktop.hpp"

namespace orivane::pie {

class PieRuntime;
struct PieRuntimeDeleter {
  void operator()(PieRuntime* runtime) const;
};
using PieRuntimeHandle = std::unique_ptr<PieRuntime, PieRuntimeDeleter>;

// Publishes the signal channel for the keyboard hook and builds the pie window when the pie is on.
PieRuntimeHandle start_pie(const state::Desktop& desktop);

}  // namespace orivane::pie
