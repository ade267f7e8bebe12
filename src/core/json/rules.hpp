#pragma once
// How each field type is read, written and compared: one Rule<T> per C++ type a record field may
// have. bool, u32 (std::uint32_t), u64 (std::uint64_t), i32 (std::int32_t), f64 (double),
// string (std::string), optional X (std::optional), list of X (std::vector), map of string to
// string (std::map), objects keyed by data (Keyed), fixed tuples of numbers (std::array<std::int32_t, N>,
// std::array<double, N>); records are in record.hpp. Each rule also names the type's TypeScript form for the pages
// (`page_type`).

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/json/event_reader.hpp"
#include "core/json/page_types.hpp"
#include "core/json/writer.hpp"

namespace orivane::core::json {

template <typename T>
struct Rule;  // no rule: the type cannot be a field

template <>
struct Rule<bool> {
  static bool read(EventReader& in, bool& out) {
    const Event& event = in.next();
    if (event.kind != EventKind::boolean) return in.fail_type(event, "a boolean");
    out = event.boolean;
    return true;
  }
  static void write(Writer& out, bool value) { out.boolean(value); }
  static bool equal(bool a, bool b) { return a == b; }
  static std::string page_type(PageTypes&) { return "boolean"; }
};

// An integer field accepts only numbers written as integers, and only within its range.
template <typename Int>
struct IntegerRule {
  static bool read(EventReader& in, Int& out) {
    const Event& event = in.next();
    if (event.kind == EventKind::signed_integer) {
      if (!std::in_range<Int>(event.signed_integer)) return in.fail_value(event, Rule<Int>::expected);
      out = static_cast<Int>(event.signed_integer);
      return true;
    }
    if (event.kind == EventKind::unsigned_integer) {
      if (!std::in_range<Int>(event.unsigned_integer)) return in.fail_value(event, Rule<Int>::expected);
      out = static_cast<Int>(event.unsigned_integer);
      return true;
    }
    return in.fail_type(event, Rule<Int>::expected);
  }
  static void write(Writer& out, Int value) {
    if constexpr (std::numeric_limits<Int>::is_signed) {
      out.integer(static_cast<std::int64_t>(value));
    } else {
      out.integer(static_cast<std::uint64_t>(value));
    }
  }
  static bool equal(Int a, Int b) { return a == b; }
  static std::string page_type(PageTypes&) { return "number"; }
};

template <>
struct Rule<std::uint32_t> : IntegerRule<std::uint32_t> {
  static constexpr std::string_view expected = "u32";
};

template <>
struct Rule<std::uint64_t> : IntegerRule<std::uint64_t> {
  static constexpr std::string_view expected = "u64";
};

template <>
struct Rule<std::int32_t> : IntegerRule<std::int32_t> {
  static constexpr std::string_view expected = "i32";
};

template <>
struct Rule<std::int64_t> : IntegerRule<std::int64_t> {
  static constexpr std::string_view expected = "i64";
};

template <>
struct Rule<double> {
  static bool read(EventReader& in, double& out) {
    const Event& event = in.next();
    switch (event.kind) {
      case EventKind::floating:
        out = event.floating;
        return true;
      case EventKind::signed_integer:
        out = static_cast<double>(event.signed_integer);
        return true;
      case EventKind::unsigned_integer:
        out = static_cast<double>(event.unsigned_integer);
        return true;
      default:
        return in.fail_type(event, "f64");
    }
  }
  static void write(Writer& out, double value) { out.number(value); }
  static bool equal(double a, double b) { return a == b; }
  static std::string page_type(PageTypes&) { return "number"; }
};

template <>
struct Rule<std::string> {
  static bool read(EventReader& in, std::string& out) {
    const Event& event = in.next();
    if (event.kind != EventKind::string) return in.fail_type(event, "a string");
    out = in.text(event);
    return true;
  }
  static void write(Writer& out, const std::string& value) { out.string(value); }
  static bool equal(const std::string& a, const std::string& b) { return a == b; }
  static std::string page_type(PageTypes&) { return "string"; }
};

// Null and a missing key both mean absent.
template <typename T>
struct Rule<std::optional<T>> {
  static bool read(EventReader& in, std::optional<T>& out) {
    if (in.peek_kind() == EventKind::null) {
      in.next();
      out.reset();
      return true;
    }
    return Rule<T>::read(in, out.emplace());
  }
  static void write(Writer& out, const std::optional<T>& value) {
    if (value) {
      Rule<T>::write(out, *value);
    } else {
      out.null();
    }
  }
  static bool equal(const std::optional<T>& a, const std::optional<T>& b) {
    return a.has_value() == b.has_value() && (!a || Rule<T>::equal(*a, *b));
  }
  static std::string page_type(PageTypes& types) { return Rule<T>::page_type(types) + " | null"; }
};

template <typename T>
struct Rule<std::vector<T>> {
  static bool read(EventReader& in, std::vector<T>& out) {
    const Event& event = in.next();
    if (event.kind != EventKind::array_begin) return in.fail_type(event, "a sequence");
    out.clear();
    while (in.peek_kind() != EventKind::array_end) {
      if (!Rule<T>::read(in, out.emplace_back())) return false;
    }
    in.next();
    return true;
  }
  static void write(Writer& out, const std::vector<T>& values) {
    out.begin_array();
    for (const T& value : values) Rule<T>::write(out, value);
    out.end_array();
  }
  static bool equal(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!Rule<T>::equal(a[i], b[i])) return false;
    }
    return true;
  }
  static std::string page_type(PageTypes& types) { return page_element_type(Rule<T>::page_type(types)) + "[]"; }
};

// A key given twice keeps the later value.
template <>
struct Rule<std::map<std::string, std::string>> {
  using Map = std::map<std::string, std::string>;
  static bool read(EventReader& in, Map& out) {
    const Event& event = in.next();
    if (event.kind != EventKind::object_begin) return in.fail_type(event, "a map");
    out.clear();
    while (in.peek_kind() == EventKind::key) {
      std::string key(in.text(in.next()));
      if (!Rule<std::string>::read(in, out[std::move(key)])) return false;
    }
    return in.next().kind == EventKind::object_end;
  }
  static void write(Writer& out, const Map& values) {
    out.begin_object();
    for (const auto& [key, value] : values) {
      out.key(key);
      out.string(value);
    }
    out.end_object();
  }
  static bool equal(const Map& a, const Map& b) { return a == b; }
  static std::string page_type(PageTypes&) { return "Record<string, string>"; }
};

// An object whose keys are data (names, paths, ids) rather than fields, each value read by its own rule, kept in
// the document's order so that writing it back keeps the order it was read in.
template <typename T>
using Keyed = std::vector<std::pair<std::string, T>>;

template <typename T>
struct Rule<Keyed<T>> {
  static bool read(EventReader& in, Keyed<T>& out) {
    const Event& event = in.next();
    if (event.kind != EventKind::object_begin) return in.fail_type(event, "a map");
    out.clear();
    while (in.peek_kind() == EventKind::key) {
      auto& [key, value] = out.emplace_back(std::string(in.text(in.next())), T{});
      if (!Rule<T>::read(in, value)) return false;
    }
    return in.next().kind == EventKind::object_end;
  }
  static void write(Writer& out, const Keyed<T>& values) {
    out.begin_object();
    for (const auto& [key, value] : values) {
      out.key(key);
      Rule<T>::write(out, value);
    }
    out.end_object();
  }
  static bool equal(const Keyed<T>& a, const Keyed<T>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i].first != b[i].first || !Rule<T>::equal(a[i].second, b[i].second)) return false;
    }
    return true;
  }
  static std::string page_type(PageTypes& types) { return "Record<string, " + Rule<T>::page_type(types) + ">"; }
};

// Exactly N numbers of one type, as [x, y] or [left, top, right, bottom].
template <typename Element, std::size_t N>
requires std::is_arithmetic_v<Element>
struct Rule<std::array<Element, N>> {
  using Tuple = std::array<Element, N>;
  static inline const std::string expected = "a tuple of size " + std::to_string(N);
  static bool read(EventReader& in, Tuple& out) {
    const Event& begin = in.next();
    if (begin.kind != EventKind::array_begin) return in.fail_type(begin, expected);
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (in.peek_kind() == EventKind::array_end) {
        in.next();
        return in.fail_length(i, expected);
      }
      if (!Rule<Element>::read(in, out[i])) return false;
    }
    if (in.peek_kind() != EventKind::array_end) return in.fail_too_long(begin);
    in.next();
    return true;
  }
  static void write(Writer& out, const Tuple& value) {
    out.begin_array();
    for (const Element element : value) Rule<Element>::write(out, element);
    out.end_array();
  }
  static bool equal(const Tuple& a, const Tuple& b) {
    for (std::size_t i = 0; i < N; ++i) {
      if (!Rule<Element>::equal(a[i], b[i])) return false;
    }
    return true;
  }
  static std::string page_type(PageTypes& types) {
    std::string elements;
    for (std::size_t i = 0; i < N; ++i) elements += (i == 0 ? "" : ", ") + Rule<Element>::page_type(types);
    return "[" + elements + "]";
  }
};

// A struct written as a fixed tuple, such as a rectangle as [left, top, right, bottom]. The struct's Rule derives
// from this and gives `static Tuple to_tuple(const S&)` and `static S from_tuple(const Tuple&)`.
template <typename Derived, typename S, typename TupleType>
struct TupleFormRule {
  using Tuple = TupleType;
  static bool read(EventReader& in, S& out) {
    Tuple values{};
    if (!Rule<Tuple>::read(in, values)) return false;
    out = Derived::from_tuple(values);
    return true;
  }
  static void write(Writer& out, const S& value) { Rule<Tuple>::write(out, Derived::to_tuple(value)); }
  static bool equal(const S& a, const S& b) { return a == b; }
  static std::string page_type(PageTypes& types) { return Rule<Tuple>::page_type(types); }
};

}  // namespace orivane::core::json
