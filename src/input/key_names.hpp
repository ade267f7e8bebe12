#pragma once
// The names a person knows keys by ("Left Alt", "Q", "F5", "Esc", "Left button"), for the control page's keyboard
// panel, which shows and takes keys by name rather than by their virtual-key numbers.

#include <boost/json/array.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orivane::input {

// The key's name; a code without one is shown in hexadecimal ("0x07").
std::string key_display_name(std::uint32_t vk);

// Names every key event of a delivered record ({"key", "up", "injected"}, oldest first) as a person pressed it:
// "chord" is the key after the modifiers a person held down before it ("Alt+Q", "Ctrl+Alt+2"), whatever the hook
// did with them; a modifier, an injected key or a key pressed alone is its own name.
void name_chords(boost::json::array& delivered);

// The code of a key named as key_display_name names it (letter case aside), else of one written as its number:
// "2" is the key 2, not the code 2; none for anything else.
std::optional<std::uint32_t> key_code_named(std::string_view name);

}  // namespace orivane::input
