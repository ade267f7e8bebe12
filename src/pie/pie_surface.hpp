#pragma once
// The pie's windows and screen in the running application: the shared pop-up window, the cursor's monitor,
// the material the settings and Windows allow, and the backdrop written into the data folder.

#include <memory>

#include "pie/pie_controller.hpp"
#include "state/desktop.hpp"

namespace orivane::pie {

std::unique_ptr<PieSurface> make_pie_surface(const state::Desktop& desktop);

}  // namespace orivane::pie
