#include "program/data_folder_lock.hpp"

#include "core/winpath.hpp"
#include "platform/types.hpp"
#include "program/start_failure.hpp"

namespace orivane::program {

std::unique_ptr<platform::HeldLock> lock_data_folder(platform::Platform& platform, std::string_view data_dir) {
  const std::string shown = platform.files.display_path(data_dir);
  auto* const boxes = &platform.message_boxes;
  if (auto made = platform.files.create_folder(data_dir); !made) {
    end_failed_start(build_failure("cannot make the data folder " + shown + ": " + made.error().message,
                                   "无法创建数据文件夹 " + shown + "：" + made.error().message +
                                       "。请确认该位置存在、可以写入且磁盘未满，再启动 Orivane。"),
                     boxes);
  }
  auto held = platform.lock_files.hold(core::winpath::join(data_dir, data_folder_lock_name), core::system_clock());
  if (held) return std::move(*held);
  if (held.error().code == platform::error_code::sharing_violation) {
    end_failed_start(build_failure("the data folder " + shown + " is in use by another Orivane; nothing was changed",
                                   "数据文件夹 " + shown +
                                       " 正由另一个运行中的 Orivane 使用。这次启动已结束，没有改动其中的任何文件。"
                                       "请使用正在运行的那个，或先从它的通知区域图标退出，再启动 Orivane。"),
                     boxes);
  }
  end_failed_start(build_failure("cannot write in the data folder " + shown + ": " + held.error().message,
                                 "无法写入数据文件夹 " + shown + "：" + held.error().message +
                                     "。请确认你有权写入该文件夹，再启动 Orivane。"),
                   boxes);
}

}  // namespace orivane::program
