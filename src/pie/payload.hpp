#pragma once
// The JSON form of the pie's and the run bar's payload, with its keys in the order the pages read them.

#include <boost/json/value.hpp>
#include <optional>

#include "state/pie_state.hpp"

namespace orivane::pie {

// {seq, monitor, material, backdrop, side}; null for no payload.
boost::json::value payload_json(const std::optional<state::PiePayload>& payload);

}  // namespace orivane::pie
