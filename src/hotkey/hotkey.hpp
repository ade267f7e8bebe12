#pragma once
// Global hot keys: the text grammar of a user-chosen key combination such as "Ctrl+Alt+P", its parsed
// form, the one canonical text that the configuration stores, and the packed word the keyboard hook
// compares key events against. Also the program-name form ("notepad.exe") by which the pie's
// exclusion list names foreground programs. Pure text work: nothing here touches the keyboard.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orivane::hotkey {

// A key with the modifiers that must be held with it; vk is a code of virtual_keys.hpp.
struct HotKey {
  std::uint32_t vk = 0;
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  bool win = false;

  bool operator==(const HotKey&) const = default;
};

// Accepts "+"-separated pieces, each trimmed and compared without regard to ASCII case: the modifiers
// Ctrl/Control, Alt, Shift, Win/Meta (repeats allowed) and exactly one key: a letter, a digit, F1-F24,
// Space or "`". A key needs Ctrl, Alt or Win unless it is an F key; Alt+F4 and Alt+Space (without
// Ctrl or Win) stay with the system. None for anything else.
std::optional<HotKey> parse_hotkey(std::string_view text);

// The text rewritten as "Ctrl", "Alt", "Shift", "Win" (those held, in that order) and the key name
// ("Q", "7", "F13", "Space", "`"), joined by "+"; none when parse_hotkey rejects it.
std::optional<std::string> canonical_hotkey(std::string_view text);

// The packed word the keyboard hook matches: the low byte is the key code, then one bit per modifier,
// and word_set marks that a hot key is set at all (0 means no hot key).
inline constexpr std::uint64_t word_key_mask = 0xFF;
inline constexpr std::uint64_t word_ctrl = 0x100;
inline constexpr std::uint64_t word_alt = 0x200;
inline constexpr std::uint64_t word_shift = 0x400;
inline constexpr std::uint64_t word_win = 0x800;
inline constexpr std::uint64_t word_set = 0x1000;

std::uint64_t hotkey_word(const HotKey& hotkey);

// A program path or name reduced to its lower-case file name ending in ".exe": "C:\Apps\Tool.EXE"
// and "\"tool\"" both give "tool.exe". Empty when nothing but blanks, quotes or a folder is left.
std::string normalize_exe_name(std::string_view name_or_path);

}  // namespace orivane::hotkey
