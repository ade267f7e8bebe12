/*
 * Builds a document directly as a boost::json value: place() stores each value and returns its
 * slot, and open() keeps pointers to the container slots as a stack.
 */
#include "core/json/value_builder.hpp"

#include <utility>

#include "core/text.hpp"

namespace orivane::core::json {

void ValueBuilder::open(bool object) {
  // Placed as null first, so the container is made inside the tree and its slot can be pushed.
  boost::json::value& slot = place(nullptr);
  if (object) {
    slot.emplace_object();
  } else {
    slot.emplace_array();
  }
  m_open.push_back(&slot);
}

void ValueBuilder::key(std::string_view name) { m_key = is_valid_utf8(name) ? std::string(name) : sanitize_utf8(name); }

void ValueBuilder::add_text(std::string_view text) {
  place(is_valid_utf8(text) ? boost::json::string(text) : boost::json::string(sanitize_utf8(text)));
}

boost::json::value ValueBuilder::take() {
  m_open.clear();
  return std::exchange(m_root, nullptr);
}

boost::json::value& ValueBuilder::place(boost::json::value value) {
  if (m_open.empty()) return m_root = std::move(value);
  boost::json::value& parent = *m_open.back();
  if (parent.is_array()) return parent.get_array().emplace_back(std::move(value));
  // A key given twice keeps its last value.
  return parent.get_object()[m_key] = std::move(value);
}

}  // namespace orivane::core::json
