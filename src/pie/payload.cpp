/*
 * Copies a payload field by field into a JSON object, which keeps its keys in insertion order, and
 * writes a missing backdrop as null.
 */
#include "pie/payload.hpp"

#include <boost/json/object.hpp>

namespace orivane::pie {

boost::json::value payload_json(const std::optional<state::PiePayload>& payload) {
  if (!payload) return nullptr;
  boost::json::object out;
  out["seq"] = payload->seq;
  out["monitor"] = payload->monitor;
  out["material"] = payload->material;
  out["backdrop"] = payload->backdrop ? boost::json::value(*payload->backdrop) : boost::json::value(nullptr);
  out["side"] = payload->side;
  return out;
}

}  // namespace orivane::pie
