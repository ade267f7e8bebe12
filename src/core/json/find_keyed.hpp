#pragma once
// Looking a key up in an object whose keys are data.

#include <string_view>

#include "core/json/rules.hpp"

namespace orivane::core::json {

// The value under `key`, or none: the first of them, as the document gave them.
template <typename T>
const T* find_keyed(const Keyed<T>& values, std::string_view key) {
  for (const auto& [name, value] : values) {
    if (name == key) return &value;
  }
  return nullptr;
}

}  // namespace orivane::core::json
