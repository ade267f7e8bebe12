/*
 * Defines four plain records and, for each, a json_record overload that maps JSON keys to member
 * pointers. Doc contains Card and Slot, and Card contains Look, so one Doc takes in the other
 * descriptions as well. The order of the fields in a description is the order in which they are
 * written and in which the array form is read. The functions are inline because several test files
 * include this header, and each json_record builds its record once in a local static.
 */
#pragma once
// Small records that exercise every field kind of the JSON core, for its tests and its fuzzer.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/json/json.hpp"

namespace orivane::core::json::test_records {

// Every field optional, as a style record is.
struct Look {
  std::optional<std::string> color;
  std::optional<double> opacity;
  std::optional<bool> frost;
  std::optional<std::uint32_t> size;
};

// Missing keys take the member initialisers.
struct Card {
  std::string id;
  std::string title = "New box";
  std::optional<std::string> category;
  double x = 80;
  bool hidden = false;
  Look look;
  std::vector<std::string> items;
};

// Missing keys take the empty value.
struct Slot {
  std::string kind;
  std::string id;
};

// Missing keys take the values of make_doc().
struct Doc {
  std::uint32_t version = 3;
  std::uint64_t interval = 1000;
  std::int32_t offset = -1;
  std::string theme = "minimal";
  std::vector<Card> cards;
  std::map<std::string, std::string> learned;
  std::optional<std::array<std::int32_t, 2>> ball;
  // Absence has two levels: the whole list may be null, which differs from an empty list, and so
  // may a single entry.
  std::optional<std::vector<std::optional<Slot>>> slots;
  std::vector<Slot> pins;
};

inline Doc make_doc() {
  Doc doc;
  // Differs from the member initialisers, which leave pins empty, so a test can tell which default
  // a reader used.
  doc.pins = {Slot{"pin", "first"}};
  return doc;
}

inline const Record<Look>& json_record(std::type_identity<Look>) {
  static const Record<Look> record{
      "Look", {{"color", &Look::color}, {"opacity", &Look::opacity}, {"frost", &Look::frost}, {"size", &Look::size}}};
  return record;
}

inline const Record<Card>& json_record(std::type_identity<Card>) {
  static const Record<Card> record{"Card",
                                   {{"id", &Card::id},
                                    {"title", &Card::title},
                                    {"category", &Card::category},
                                    {"x", &Card::x},
                                    {"hidden", &Card::hidden},
                                    {"look", &Card::look},
                                    {"items", &Card::items}}};
  return record;
}

inline const Record<Slot>& json_record(std::type_identity<Slot>) {
  static const Record<Slot> record{"Slot", {{"kind", &Slot::kind}, {"id", &Slot::id}}};
  return record;
}

inline const Record<Doc>& json_record(std::type_identity<Doc>) {
  // The last argument supplies the starting value for missing keys; the other records leave it
  // out.
  static const Record<Doc> record{"Doc",
                                  {{"version", &Doc::version},
                                   {"interval", &Doc::interval},
                                   {"offset", &Doc::offset},
                                   {"theme", &Doc::theme},
                                   {"cards", &Doc::cards},
                                   {"learned", &Doc::learned},
                                   {"ball", &Doc::ball},
                                   {"slots", &Doc::slots},
                                   {"pins", &Doc::pins}},
                                  &make_doc};
  return record;
}

}  // namespace orivane::core::json::test_records
