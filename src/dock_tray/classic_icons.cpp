#include "dock_tray/classic_icons.hpp"

#include <algorithm>

#include "core/text.hpp"
#include "dock_tray/le_bytes.hpp"
#include "dock_tray/toolbar_records.hpp"
#include "taskbar/taskbars.hpp"

namespace orivane::dock_tray {
namespace {

using platform::WindowHandle;

constexpr std::uint32_t tb_getbutton = 0x417;
constexpr std::uint32_t tb_buttoncount = 0x418;
constexpr std::uint32_t tb_getbuttontextw = 0x44B;
constexpr std::chrono::milliseconds message_timeout{300};
constexpr std::size_t remote_block_size = 4096;
constexpr std::size_t text_offset = 64;
// The longest tip the block holds with its terminating NUL; a longer one would be written past the block.
constexpr std::size_t text_capacity = (remote_block_size - text_offset) / 2 - 1;
constexpr std::size_t longest_tip = 1000;
constexpr std::int64_t most_buttons = 256;

enum class Reply { answered, failed, timed_out };

struct Answer {
  Reply reply = Reply::failed;
  std::int64_t value = 0;
};

Answer ask(platform::NotifyArea& area, WindowHandle toolbar, std::uint32_t message, std::uint64_t wparam,
           std::uint64_t lparam) {
  auto answer = area.send_message(toolbar, message, wparam, static_cast<std::int64_t>(lparam), message_timeout);
  if (answer) return {Reply::answered, *answer};
  return {answer.error().code == platform::error_code::timeout ? Reply::timed_out : Reply::failed, 0};
}

std::string decode_tip(std::span<const std::uint8_t> bytes) {
  return std::string(core::trim(core::utf16_to_utf8(read_utf16(bytes))));
}

// The button's tip, or none when Explorer stopped answering. Its length is asked first: the text message has no
// buffer size, so a tip longer than the block is left out rather than written past it.
std::optional<std::string> read_tip(platform::NotifyArea& area, platform::RemoteMemory& memory, WindowHandle toolbar,
                                    std::uint32_t command) {
  const Answer length = ask(area, toolbar, tb_getbuttontextw, command, 0);
  if (length.reply == Reply::timed_out) return std::nullopt;
  if (length.reply == Reply::failed || length.value <= 0 || static_cast<std::size_t>(length.value) > text_capacity) {
    return std::string();
  }
  const std::uint64_t buffer = memory.block() + text_offset;
  const Answer copied = ask(area, toolbar, tb_getbuttontextw, command, buffer);
  if (copied.reply == Reply::timed_out) return std::nullopt;
  if (copied.reply == Reply::failed || copied.value <= 0) return std::string();
  const std::size_t units = std::min({static_cast<std::size_t>(copied.value), text_capacity, longest_tip});
  const auto bytes = memory.read(buffer, units * 2);
  return bytes ? decode_tip(*bytes) : std::string();
}

}  // namespace

bool read_toolbar_buttons(platform::Platform& platform, WindowHandle toolbar, bool hidden, std::uint32_t own_process,
                          std::vector<ClassicIcon>& list) {
  auto& area = platform.notify_area;
  auto& windows = platform.windows;
  const auto toolbar_info = windows.info(toolbar);
  if (!toolbar_info) return false;
  auto memory = area.reserve_remote_memory(toolbar_info->process_id, remote_block_size);
  if (!memory) return false;
  const Answer count = ask(area, toolbar, tb_buttoncount, 0, 0);
  if (count.reply != Reply::answered) return false;
  for (std::int64_t index = 0; index < std::min(count.value, most_buttons); ++index) {
    const Answer got = ask(area, toolbar, tb_getbutton, static_cast<std::uint64_t>(index), (*memory)->block());
    if (got.reply == Reply::timed_out) break;
    if (got.reply == Reply::failed || got.value == 0) continue;
    const auto button_bytes = (*memory)->read((*memory)->block(), toolbar_button_size);
    const auto button = button_bytes ? decode_toolbar_button(*button_bytes) : std::nullopt;
    if (!button || button->hidden) continue;
    const auto record_bytes = (*memory)->read(button->data, tray_record_size);
    const auto record = record_bytes ? decode_tray_record(*record_bytes) : std::nullopt;
    if (!record || record->owner == 0) continue;
    const auto owner = windows.info({record->owner});
    if (!owner || owner->process_id == own_process) continue;
    const auto tip = read_tip(area, **memory, toolbar, button->command);
    if (!tip) break;
    std::string key = std::to_string(record->owner) + ":" + std::to_string(record->id);
    const bool known = std::any_of(list.begin(), list.end(), [&](const ClassicIcon& icon) { return icon.key == key; });
    if (known) continue;
    list.push_back({std::move(key),
                    *tip,
                    record->icon,
                    {record->owner},
                    record->id,
                    record->callback,
                    record->version,
                    hidden,
                    owner->process_id == toolbar_info->process_id});
  }
  return true;
}

std::optional<std::vector<ClassicIcon>> read_classic_tray_icons(platform::Platform& platform) {
  auto& windows = platform.windows;
  const auto taskbar = taskbar::find_real_taskbar(windows);
  if (!taskbar) return std::nullopt;
  const auto notify = windows.find_child(*taskbar, "TrayNotifyWnd");
  if (!notify) return std::nullopt;
  const auto pager = windows.find_child(*notify, "SysPager");
  const auto toolbar = pager ? windows.find_child(*pager, "ToolbarWindow32") : std::nullopt;
  if (!toolbar) return std::nullopt;
  const std::uint32_t own = platform.processes.own_process_id();
  std::vector<ClassicIcon> list;
  if (!read_toolbar_buttons(platform, *toolbar, false, own, list)) return std::nullopt;
  if (const auto direct = windows.find_child(*notify, "ToolbarWindow32")) {
    (void)read_toolbar_buttons(platform, *direct, false, own, list);
  }
  if (const auto overflow = windows.find_top_level("NotifyIconOverflowWindow")) {
    if (const auto hidden_toolbar = windows.find_child(*overflow, "ToolbarWindow32")) {
      (void)read_toolbar_buttons(platform, *hidden_toolbar, true, own, list);
    }
  }
  if (list.empty()) return std::nullopt;
  return list;
}

}  // namespace orivane::dock_tray
