#include "platform/win32/version_blocks.hpp"

#include <cstdlib>
#include <string>

#include "platform/win32/wide.hpp"

namespace orivane::platform::win32 {
namespace {

// Each block: its length in bytes, its value's length, its kind (1 text, counted in UTF-16 units; 0 binary,
// counted in bytes), its key up to a NUL, then its value and its children, each starting on a 4-byte boundary.
struct Block {
  std::wstring key;
  std::span<const std::uint8_t> value;
  std::size_t children = 0;  // offset of the first child
  std::size_t end = 0;       // offset just past the block
};

std::size_t aligned(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

std::uint16_t word_at(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::optional<Block> block_at(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t limit) {
  if (at + 6 > limit) return std::nullopt;
  const std::size_t length = word_at(bytes, at);
  const std::size_t value_length = word_at(bytes, at + 2);
  const bool text = word_at(bytes, at + 4) == 1;
  if (length < 6 || at + length > limit) return std::nullopt;
  Block block;
  block.end = at + length;
  std::size_t cursor = at + 6;
  for (;; cursor += 2) {
    if (cursor + 2 > block.end) return std::nullopt;
    const wchar_t unit = static_cast<wchar_t>(word_at(bytes, cursor));
    if (unit == L'\0') break;
    block.key.push_back(unit);
  }
  const std::size_t value_at = aligned(cursor + 2);
  const std::size_t value_bytes = text ? value_length * 2 : value_length;
  if (value_at + value_bytes > block.end) return std::nullopt;
  block.value = bytes.subspan(value_at, value_bytes);
  block.children = aligned(value_at + value_bytes);
  return block;
}

template <typename Visit>
void for_each_child(std::span<const std::uint8_t> bytes, const Block& parent, Visit visit) {
  for (std::size_t at = parent.children; at < parent.end;) {
    const auto child = block_at(bytes, at, parent.end);
    if (!child) return;
    visit(*child);
    at = aligned(child->end);
  }
}

std::string value_text(std::span<const std::uint8_t> value) {
  std::wstring text;
  for (std::size_t at = 0; at + 2 <= value.size(); at += 2) {
    const wchar_t unit = static_cast<wchar_t>(word_at(value, at));
    if (unit == L'\0') break;
    text.push_back(unit);
  }
  return narrow(text);
}

// A string table's key: the language and the code page as four hexadecimal digits each.
std::optional<VersionTranslation> table_translation(const std::wstring& key) {
  if (key.size() != 8) return std::nullopt;
  const std::string digits = narrow(key);
  char* end = nullptr;
  const unsigned long number = std::strtoul(digits.c_str(), &end, 16);
  if (end != digits.c_str() + digits.size()) return std::nullopt;
  return VersionTranslation{static_cast<std::uint16_t>(number >> 16), static_cast<std::uint16_t>(number & 0xffff)};
}

}  // namespace

std::optional<VersionResource> read_version_blocks(std::span<const std::uint8_t> bytes) {
  const auto root = block_at(bytes, 0, bytes.size());
  if (!root || root->key != L"VS_VERSION_INFO") return std::nullopt;
  VersionResource out;
  for_each_child(bytes, *root, [&](const Block& group) {
    if (group.key == L"VarFileInfo") {
      for_each_child(bytes, group, [&](const Block& var) {
        if (var.key != L"Translation") return;
        for (std::size_t at = 0; at + 4 <= var.value.size(); at += 4) {
          out.translations.push_back({word_at(var.value, at), word_at(var.value, at + 2)});
        }
      });
    } else if (group.key == L"StringFileInfo") {
      for_each_child(bytes, group, [&](const Block& table) {
        const auto translation = table_translation(table.key);
        if (!translation) return;
        VersionResource::StringTable read{*translation, {}};
        for_each_child(bytes, table,
                       [&](const Block& text) { read.strings[narrow(text.key)] = value_text(text.value); });
        out.tables.push_back(std::move(read));
      });
    }
  });
  return out;
}

}  // namespace orivane::platform::win32
