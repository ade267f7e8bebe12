#pragma once
// Where inside a value an event lies, for errors about one part of a larger document: the keys and positions
// leading to it, as in "[1].dpi" or "[\"HKCU\\\\Control Panel\"].Wallpaper"; empty for the value itself.

#include <cstddef>
#include <string>

#include "core/json/events.hpp"

namespace orivane::core::json {

std::string event_path(const EventList& list, std::size_t event);

}  // namespace orivane::core::json
