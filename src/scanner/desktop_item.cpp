#include "scanner/desktop_item.hpp"

#include <array>

#include "core/winpath.hpp"

namespace orivane::scanner {
namespace {

constexpr std::array<ShellEntry, 5> shell_entries{{
    {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", "此电脑"},
    {"::{645FF040-5081-101B-9F08-00AA002F954E}", "回收站"},
    {"::{59031a47-3f72-44a7-89c5-5595fe6b30ee}", "个人文件夹"},
    {"::{F02C1A0D-BE21-4350-88B0-7367FC96EF3C}", "网络"},
    {"::{5399E694-6CE5-4D6C-8FCE-1D8870FDCBA0}", "控制面板"},
}};

// Built once at its final size: every scanned entry gets a key.
std::string prefixed(std::string_view prefix, std::string_view text) {
  std::string key;
  key.reserve(prefix.size() + text.size());
  key.append(prefix).append(text);
  return key;
}

}  // namespace

const std::span<const ShellEntry> shell_desktop_entries = shell_entries;

const core::json::Record<DesktopItem>& json_record(std::type_identity<DesktopItem>) {
  static const core::json::Record<DesktopItem> record{"DesktopItem",
                                                      {{"id", &DesktopItem::id},
                                                       {"path", &DesktopItem::path},
                                                       {"name", &DesktopItem::name},
                                                       {"kind", &DesktopItem::kind},
                                                       {"ext", &DesktopItem::ext},
                                                       {"category", &DesktopItem::category},
                                                       {"icon", &DesktopItem::icon}}};
  return record;
}

DesktopItem shell_entry_item(const ShellEntry& entry) {
  DesktopItem item;
  item.id = std::string(entry.parsing_name);
  item.path = item.id;
  item.name = std::string(entry.label);
  item.kind = std::string(item_kind::system);
  item.category = "system";
  item.learn_key = "s:" + item.id;
  return item;
}

std::string learn_key(const LearnSource& source) {
  if (!source.target.empty()) {
    return prefixed("t:", core::winpath::file_name(source.target));  // "/" counts as a separator too
  }
  if (!source.url.empty()) return prefixed("u:", source.url);
  return prefixed("n:", source.lower_name);
}

}  // namespace orivane::scanner
