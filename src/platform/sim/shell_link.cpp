#include "platform/sim/shell_link.hpp"

#include <array>
#include <cstdint>
#include <optional>

#include "core/text.hpp"
#include "core/winpath.hpp"
#include "platform/sim/host_error.hpp"
#include "platform/types.hpp"

namespace orivane::platform::sim {
namespace {

constexpr std::uint32_t header_size = 0x4C;
constexpr std::array<std::uint8_t, 16> link_clsid = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                     0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr std::uint32_t has_id_list = 0x1;
constexpr std::uint32_t has_link_info = 0x2;
constexpr std::uint32_t has_name = 0x4;
constexpr std::uint32_t has_relative_path = 0x8;
constexpr std::uint32_t has_working_dir = 0x10;
constexpr std::uint32_t has_arguments = 0x20;
constexpr std::uint32_t has_icon_location = 0x40;
constexpr std::uint32_t is_unicode = 0x80;
constexpr std::uint32_t has_exp_string = 0x200;
constexpr std::uint32_t volume_and_local_base_path = 0x1;
constexpr std::uint32_t common_network_relative_link = 0x2;
constexpr std::uint32_t environment_block_signature = 0xA0000001;
constexpr std::uint32_t environment_block_size = 0x314;

// Bounds-checked little-endian reads; every read past the end yields none.
class Bytes {
 public:
  explicit Bytes(std::string_view data) : m_data(data) {}
  std::size_t size() const { return m_data.size(); }

  std::optional<std::uint32_t> u32(std::size_t at) const {
    if (at > m_data.size() || m_data.size() - at < 4) return std::nullopt;
    std::uint32_t out = 0;
    for (int i = 3; i >= 0; --i) out = (out << 8) | static_cast<std::uint8_t>(m_data[at + static_cast<std::size_t>(i)]);
    return out;
  }
  std::optional<std::uint16_t> u16(std::size_t at) const {
    if (at > m_data.size() || m_data.size() - at < 2) return std::nullopt;
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(m_data[at]) |
                                      (static_cast<std::uint8_t>(m_data[at + 1]) << 8));
  }
  // NUL-terminated single-byte text (ASCII kept; other bytes replaced).
  std::optional<std::string> ansi_z(std::size_t at) const {
    if (at >= m_data.size()) return std::nullopt;
    const auto end = m_data.find('\0', at);
    if (end == std::string_view::npos) return std::nullopt;
    return core::sanitize_utf8(m_data.substr(at, end - at));
  }
  // NUL-terminated UTF-16LE text.
  std::optional<std::string> utf16_z(std::size_t at) const {
    // The units start at `at`, so only a zero byte pair at an even distance from it ends the text.
    for (std::size_t end = at; end + 1 < m_data.size(); end += 2) {
      if (m_data[end] == '\0' && m_data[end + 1] == '\0') return core::utf16le_to_utf8(m_data.substr(at, end - at));
    }
    return std::nullopt;
  }
  std::optional<std::string> utf16(std::size_t at, std::size_t count) const {
    if (at > m_data.size() || (m_data.size() - at) / 2 < count) return std::nullopt;
    return core::utf16le_to_utf8(m_data.substr(at, 2 * count));
  }
  std::string_view raw(std::size_t at, std::size_t count) const {
    return at <= m_data.size() ? m_data.substr(at, count) : std::string_view();
  }

 private:
  std::string_view m_data;
};

core::Error bad_link() { return make_error(error_code::invalid_data, "not a valid shortcut file"); }

// The target named by the LinkInfo structure at `at`.
std::optional<std::string> link_info_target(const Bytes& bytes, std::size_t at) {
  const auto info_header = bytes.u32(at + 4);
  const auto flags = bytes.u32(at + 8);
  if (!info_header || !flags) return std::nullopt;
  const bool unicode_offsets = *info_header >= 0x24;
  const auto suffix_at = [&]() -> std::optional<std::string> {
    if (unicode_offsets) {
      if (const auto offset = bytes.u32(at + 0x20); offset && *offset != 0) return bytes.utf16_z(at + *offset);
    }
    const auto offset = bytes.u32(at + 0x18);
    return offset ? bytes.ansi_z(at + *offset) : std::nullopt;
  };
  std::optional<std::string> base;
  if (*flags & volume_and_local_base_path) {
    if (unicode_offsets) {
      if (const auto offset = bytes.u32(at + 0x1C); offset && *offset != 0) base = bytes.utf16_z(at + *offset);
    }
    if (!base) {
      const auto offset = bytes.u32(at + 0x10);
      if (offset) base = bytes.ansi_z(at + *offset);
    }
  } else if (*flags & common_network_relative_link) {
    const auto network_at = bytes.u32(at + 0x14);
    if (network_at) {
      const std::size_t link = at + *network_at;
      const auto name_offset = bytes.u32(link + 8);
      if (name_offset) base = bytes.ansi_z(link + *name_offset);
      if (base && !base->empty()) base->push_back('\\');
    }
  }
  if (!base) return std::nullopt;
  const auto suffix = suffix_at();
  if (suffix && !suffix->empty()) return core::winpath::join(*base, *suffix);
  return base;
}

void put_u16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void put_u32(std::string& out, std::uint32_t value) {
  put_u16(out, value & 0xFFFF);
  put_u16(out, value >> 16);
}

void put_utf16(std::string& out, std::string_view text, bool terminate) {
  for (const char16_t unit : core::utf8_to_utf16(text)) put_u16(out, unit);
  if (terminate) put_u16(out, 0);
}

// Single-byte text for the ANSI fields: ASCII kept, anything else "?" (the Unicode fields carry the real text).
std::string ansi(std::string_view text) {
  std::string out;
  for (const char16_t unit : core::utf8_to_utf16(text)) out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  return out;
}

void put_string_data(std::string& out, std::string_view text) {
  const auto units = core::utf8_to_utf16(text);
  put_u16(out, static_cast<std::uint32_t>(std::min<std::size_t>(units.size(), 0xFFFF)));
  put_utf16(out, text, false);
}

std::string link_info(std::string_view target) {
  constexpr std::uint32_t header = 0x24;
  std::string volume;
  put_u32(volume, 17);  // VolumeIDSize
  put_u32(volume, 3);   // DRIVE_FIXED
  put_u32(volume, 0);   // serial number
  put_u32(volume, 16);  // label offset
  volume.push_back('\0');
  std::string base = ansi(target);
  base.push_back('\0');
  const std::uint32_t volume_at = header;
  const std::uint32_t base_at = volume_at + static_cast<std::uint32_t>(volume.size());
  const std::uint32_t suffix_at = base_at + static_cast<std::uint32_t>(base.size());
  const std::uint32_t base_unicode_at = suffix_at + 1;
  std::string unicode_base;
  put_utf16(unicode_base, target, true);
  const std::uint32_t suffix_unicode_at = base_unicode_at + static_cast<std::uint32_t>(unicode_base.size());
  const std::uint32_t total = suffix_unicode_at + 2;
  std::string out;
  put_u32(out, total);
  put_u32(out, header);
  put_u32(out, volume_and_local_base_path);
  put_u32(out, volume_at);
  put_u32(out, base_at);
  put_u32(out, 0);  // no network link
  put_u32(out, suffix_at);
  put_u32(out, base_unicode_at);
  put_u32(out, suffix_unicode_at);
  out += volume;
  out += base;
  out.push_back('\0');  // empty suffix
  out += unicode_base;
  put_u16(out, 0);  // empty Unicode suffix
  return out;
}

std::string environment_block(std::string_view target) {
  std::string out;
  put_u32(out, environment_block_size);
  put_u32(out, environment_block_signature);
  std::string ansi_target = ansi(target).substr(0, 259);
  ansi_target.resize(260, '\0');
  out += ansi_target;
  std::string unicode;
  put_utf16(unicode, target, false);
  unicode.resize(std::min<std::size_t>(unicode.size(), 518));
  unicode.resize(520, '\0');
  out += unicode;
  return out;
}

}  // namespace

core::Result<ShortcutLink> parse_shell_link(std::string_view data, std::string_view link_path) {
  const Bytes bytes(data);
  if (bytes.u32(0) != header_size || data.size() < header_size ||
      bytes.raw(4, 16) != std::string_view(reinterpret_cast<const char*>(link_clsid.data()), 16)) {
    return bad_link();
  }
  const std::uint32_t flags = *bytes.u32(0x14);
  std::size_t at = header_size;
  if (flags & has_id_list) {
    const auto size = bytes.u16(at);
    if (!size) return bad_link();
    at += 2 + *size;
  }
  ShortcutLink link;
  if (flags & has_link_info) {
    const auto size = bytes.u32(at);
    if (!size || *size < 0x1C) return bad_link();
    if (auto target = link_info_target(bytes, at)) link.target = std::move(*target);
    at += *size;
  }
  std::string relative_path;
  const std::pair<std::uint32_t, std::string*> strings[] = {{has_name, &link.description},
                                                            {has_relative_path, &relative_path},
                                                            {has_working_dir, &link.working_folder},
                                                            {has_arguments, &link.arguments},
                                                            {has_icon_location, &link.icon_location}};
  for (const auto& [flag, slot] : strings) {
    if (!(flags & flag)) continue;
    const auto count = bytes.u16(at);
    if (!count) return bad_link();
    at += 2;
    if (flags & is_unicode) {
      auto text = bytes.utf16(at, *count);
      if (!text) return bad_link();
      *slot = std::move(*text);
      at += 2u * *count;
    } else {
      if (at + *count > bytes.size()) return bad_link();
      *slot = core::sanitize_utf8(bytes.raw(at, *count));
      at += *count;
    }
  }
  // Extra data blocks until the terminal block (size below 4).
  for (;;) {
    const auto size = bytes.u32(at);
    if (!size || *size < 8) break;
    if (bytes.u32(at + 4) == environment_block_signature && *size >= environment_block_size && link.target.empty() &&
        (flags & has_exp_string)) {
      auto target = bytes.utf16_z(at + 8 + 260);
      if (!target || target->empty()) target = bytes.ansi_z(at + 8);
      if (target) link.target = std::move(*target);
    }
    at += *size;
  }
  if (link.target.empty() && !relative_path.empty()) {
    link.target = core::winpath::drive_letter(relative_path)
                      ? relative_path
                      : core::winpath::join(core::winpath::parent(link_path), relative_path);
  }
  return link;
}

std::string serialize_shell_link(const ShortcutLink& link) {
  const bool drive_target = core::winpath::drive_letter(link.target).has_value() && link.target.size() > 2;
  std::uint32_t flags = is_unicode;
  if (drive_target) flags |= has_link_info;
  if (!drive_target && !link.target.empty()) flags |= has_exp_string;
  if (!link.description.empty()) flags |= has_name;
  if (!link.working_folder.empty()) flags |= has_working_dir;
  if (!link.arguments.empty()) flags |= has_arguments;
  if (!link.icon_location.empty()) flags |= has_icon_location;

  std::string out;
  put_u32(out, header_size);
  out.append(reinterpret_cast<const char*>(link_clsid.data()), link_clsid.size());
  put_u32(out, flags);
  put_u32(out, 0x20);                           // FILE_ATTRIBUTE_ARCHIVE
  for (int i = 0; i < 6; ++i) put_u32(out, 0);  // creation, access and write times
  put_u32(out, 0);                              // file size
  put_u32(out, 0);                              // icon index
  put_u32(out, 1);                              // SW_SHOWNORMAL
  put_u16(out, 0);                              // no hot key
  put_u16(out, 0);
  put_u32(out, 0);
  put_u32(out, 0);
  if (drive_target) out += link_info(link.target);
  if (!link.description.empty()) put_string_data(out, link.description);
  if (!link.working_folder.empty()) put_string_data(out, link.working_folder);
  if (!link.arguments.empty()) put_string_data(out, link.arguments);
  if (!link.icon_location.empty()) put_string_data(out, link.icon_location);
  if (flags & has_exp_string) out += environment_block(link.target);
  put_u32(out, 0);  // terminal block
  return out;
}

}  // namespace orivane::platform::sim
