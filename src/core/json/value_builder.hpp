#pragma once
// The writer's value form: each value goes into the innermost open object (under the last key) or array, and the
// values are those the text form would parse back to (a u64 that fits is an i64, non-finite numbers and invalid
// UTF-8 as the text form writes them).

#include <boost/json/value.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orivane::core::json {

class ValueBuilder {
 public:
  void open(bool object);
  void close() { m_open.pop_back(); }
  void key(std::string_view name);
  void add(boost::json::value value) { place(std::move(value)); }
  void add_text(std::string_view text);
  boost::json::value take();

 private:
  boost::json::value& place(boost::json::value value);

  boost::json::value m_root;
  std::vector<boost::json::value*> m_open;  // a child is only open while it is its parent's newest member
  std::string m_key;
};

}  // namespace orivane::core::json
