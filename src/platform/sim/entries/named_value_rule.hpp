#pragma once
// An enumeration written as one of a fixed list of names ("ellipse", "refuse"): the names are declared once, next
// to the enumeration, by a function found through argument-dependent lookup, in the enumerators' order:
//
//   const std::vector<std::string_view>& value_names(std::type_identity<Kind>);
//
// A name outside the list is an error that lists the names.

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/json/rules.hpp"

namespace orivane::core::json {

template <typename Enum>
concept NamedValue = std::is_enum_v<Enum> && requires {
  { value_names(std::type_identity<Enum>{}) } -> std::same_as<const std::vector<std::string_view>&>;
};

template <NamedValue Enum>
struct Rule<Enum> {
  static const std::vector<std::string_view>& names() { return value_names(std::type_identity<Enum>{}); }
  static const std::string& expected() {
    static const std::string text = [] {
      std::string out = "one of";
      for (const auto name : names()) out += std::string(out.size() > 6 ? ", \"" : " \"") + std::string(name) + "\"";
      return out;
    }();
    return text;
  }
  static bool read(EventReader& in, Enum& out) {
    const Event& event = in.next();
    if (event.kind != EventKind::string) return in.fail_type(event, expected());
    const std::string_view text = in.text(event);
    for (std::size_t i = 0; i < names().size(); ++i) {
      if (names()[i] == text) {
        out = static_cast<Enum>(i);
        return true;
      }
    }
    return in.fail_value(event, expected());
  }
  static void write(Writer& out, Enum value) { out.string(names()[static_cast<std::size_t>(value)]); }
  static bool equal(Enum a, Enum b) { return a == b; }
  static std::string page_type(PageTypes&) {
    std::string out;
    for (const auto name : names()) out += (out.empty() ? "\"" : " | \"") + std::string(name) + "\"";
    return out;
  }
};

}  // namespace orivane::core::json
