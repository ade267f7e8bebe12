#include "core/json/page_types.hpp"

namespace orivane::core::json {

std::string PageTypes::text() const {
  std::string out;
  for (const auto& [name, declaration] : m_declarations) {
    if (!out.empty()) out += '\n';
    out += "export interface " + name + " {\n" + declaration.lines + "}\n";
  }
  return out;
}

std::string page_element_type(const std::string& type) {
  return type.find(' ') == std::string::npos ? type : "(" + type + ")";
}

}  // namespace orivane::core::json
