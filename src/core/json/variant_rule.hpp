#pragma once
// A field of several forms (std::variant), such as a colour written either as a text or as an object with a size:
// the first alternative whose form opens as the value does reads it, and that alternative's own errors say where
// inside it they lie. A value that opens as none of them fails naming them all ("expected a string or u32").
// Writing writes the alternative held. Each alternative needs a Form: how its values open and how errors name it.

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/json/record.hpp"
#include "core/json/rules.hpp"

namespace orivane::core::json {

template <typename T>
struct Form;

template <>
struct Form<bool> {
  static bool opens(EventKind kind) { return kind == EventKind::boolean; }
  static std::string name() { return "a boolean"; }
};

template <typename Int>
requires std::is_integral_v<Int>
struct Form<Int> {
  static bool opens(EventKind kind) { return kind == EventKind::signed_integer || kind == EventKind::unsigned_integer; }
  static std::string name() { return std::string(Rule<Int>::expected); }
};

template <>
struct Form<double> {
  static bool opens(EventKind kind) { return kind == EventKind::floating || Form<std::int64_t>::opens(kind); }
  static std::string name() { return "f64"; }
};

template <>
struct Form<std::string> {
  static bool opens(EventKind kind) { return kind == EventKind::string; }
  static std::string name() { return "a string"; }
};

template <typename T>
struct Form<std::vector<T>> {
  static bool opens(EventKind kind) { return kind == EventKind::array_begin; }
  static std::string name() { return "a sequence"; }
};

// Inside a variant a record takes its object form only, so that a list can be another alternative.
template <JsonRecord R>
struct Form<R> {
  static bool opens(EventKind kind) { return kind == EventKind::object_begin; }
  static std::string name() {
    PageTypes unused;
    return "struct " + Rule<R>::page_type(unused);
  }
};

template <typename... Ts>
struct Rule<std::variant<Ts...>> {
  using Value = std::variant<Ts...>;
  static bool read(EventReader& in, Value& out) {
    const EventKind kind = in.peek_kind();
    bool chosen = false;
    bool read = false;
    const auto try_alternative = [&]<typename T>(std::type_identity<T>) {
      if (chosen || !Form<T>::opens(kind)) return;
      chosen = true;
      read = Rule<T>::read(in, out.template emplace<T>());
    };
    (try_alternative(std::type_identity<Ts>{}), ...);
    return chosen ? read : in.fail_type(in.next(), expected());
  }
  static void write(Writer& out, const Value& value) {
    std::visit([&]<typename T>(const T& held) { Rule<T>::write(out, held); }, value);
  }
  static bool equal(const Value& a, const Value& b) {
    return a.index() == b.index() &&
           std::visit([&]<typename T>(const T& held) { return Rule<T>::equal(held, std::get<T>(b)); }, a);
  }
  static std::string page_type(PageTypes& types) {
    std::string out;
    ((out += (out.empty() ? "" : " | ") + Rule<Ts>::page_type(types)), ...);
    return out;
  }
  static std::string expected() {
    std::string out;
    ((out += (out.empty() ? "" : " or ") + Form<Ts>::name()), ...);
    return out;
  }
};

}  // namespace orivane::core::json
