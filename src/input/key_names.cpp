#include "input/key_names.hpp"

#include <algorithm>
#include <array>
#include <bitset>
#include <boost/json.hpp>
#include <charconv>
#include <cstdio>

#include "core/text.hpp"

namespace orivane::input {
namespace {

struct NamedKey {
  std::uint32_t vk;
  std::string_view name;
};

// The keys with a name of their own; letters, digits, F1-F24 and the keypad's digits follow from their codes.
constexpr std::array<NamedKey, 43> named_keys{{
    {0x01, "Left button"},   {0x02, "Right button"}, {0x04, "Middle button"},
    {0x05, "X1 button"},     {0x06, "X2 button"},    {0x08, "Backspace"},
    {0x09, "Tab"},           {0x0D, "Enter"},        {0x10, "Shift"},
    {0x11, "Ctrl"},          {0x12, "Alt"},          {0x13, "Pause"},
    {0x14, "Caps Lock"},     {0x1B, "Esc"},          {0x20, "Space"},
    {0x21, "Page Up"},       {0x22, "Page Down"},    {0x23, "End"},
    {0x24, "Home"},          {0x25, "Left"},         {0x26, "Up"},
    {0x27, "Right"},         {0x28, "Down"},         {0x2C, "Print Screen"},
    {0x2D, "Insert"},        {0x2E, "Delete"},       {0x5B, "Left Win"},
    {0x5C, "Right Win"},     {0x5D, "Menu"},         {0x90, "Num Lock"},
    {0x91, "Scroll Lock"},   {0xA0, "Left Shift"},   {0xA1, "Right Shift"},
    {0xA2, "Left Ctrl"},     {0xA3, "Right Ctrl"},   {0xA4, "Left Alt"},
    {0xA5, "Right Alt"},     {0xBA, "Semicolon"},    {0xBB, "Equals"},
    {0xBC, "Comma"},         {0xBD, "Minus"},        {0xC0, "`"},
    {0xE8, "Menu mask key"},  // no keyboard has it: typed between Alt's press and release, the release opens no menu
}};

struct Modifier {
  std::string_view name;
  std::array<std::uint32_t, 3> codes;  // 0 where there are fewer: no key has it
};
constexpr std::array<Modifier, 4> modifiers{{
    {"Ctrl", {0x11, 0xA2, 0xA3}},
    {"Alt", {0x12, 0xA4, 0xA5}},
    {"Shift", {0x10, 0xA0, 0xA1}},
    {"Win", {0x5B, 0x5C, 0}},
}};

const Modifier* modifier_of(std::uint32_t vk) {
  for (const Modifier& modifier : modifiers) {
    if (std::find(modifier.codes.begin(), modifier.codes.end(), vk) != modifier.codes.end()) return &modifier;
  }
  return nullptr;
}

constexpr std::uint32_t digit_0 = 0x30, letter_a = 0x41, keypad_0 = 0x60, f1 = 0x70;

}  // namespace

std::string key_display_name(std::uint32_t vk) {
  for (const NamedKey& key : named_keys) {
    if (key.vk == vk) return std::string(key.name);
  }
  if ((vk >= digit_0 && vk < digit_0 + 10) || (vk >= letter_a && vk < letter_a + 26)) {
    return std::string(1, static_cast<char>(vk));  // their own ASCII codes
  }
  if (vk >= keypad_0 && vk < keypad_0 + 10) return "Num " + std::to_string(vk - keypad_0);
  if (vk >= f1 && vk < f1 + 24) return "F" + std::to_string(vk - f1 + 1);
  std::array<char, 8> hex{};
  std::snprintf(hex.data(), hex.size(), "0x%02X", vk & 0xFFU);
  return hex.data();
}

void name_chords(boost::json::array& delivered) {
  std::bitset<256> held;  // the modifier keys a person holds down
  for (auto& value : delivered) {
    auto* entry = value.if_object();
    const auto* key = entry != nullptr ? entry->if_contains("key") : nullptr;
    if (key == nullptr || !key->is_int64() || key->as_int64() < 1 || key->as_int64() > 255) continue;
    const auto vk = static_cast<std::uint32_t>(key->as_int64());
    const auto* up_value = entry->if_contains("up");
    const bool up = up_value != nullptr && up_value->is_bool() && up_value->as_bool();
    const auto* injected_value = entry->if_contains("injected");
    const bool injected = injected_value != nullptr && injected_value->is_bool() && injected_value->as_bool();
    std::string chord;
    if (modifier_of(vk) == nullptr && !injected) {
      for (const Modifier& modifier : modifiers) {
        if (std::any_of(modifier.codes.begin(), modifier.codes.end(), [&](std::uint32_t code) { return held[code]; })) {
          chord += std::string(modifier.name) + "+";
        }
      }
    }
    (*entry)["chord"] = chord + key_display_name(vk);
    if (modifier_of(vk) != nullptr && !injected) held[vk] = !up;
  }
}

std::optional<std::uint32_t> key_code_named(std::string_view name) {
  const std::string_view trimmed = core::trim(name);
  const std::string wanted = core::to_lower(trimmed);
  for (std::uint32_t vk = 1; vk <= 255; ++vk) {
    if (core::to_lower(key_display_name(vk)) == wanted) return vk;
  }
  // A number is taken as it is: the world says what it thinks of one outside 1-255.
  std::uint32_t number = 0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), number);
  if (error == std::errc() && end == trimmed.data() + trimmed.size()) return number;
  return std::nullopt;
}

}  // namespace orivane::input
