#include "program/data_folder_lock.hpp"

#include <cstdio>

#include "core/fnv1a.hpp"
#include "core/winpath.hpp"
#include "platform/types.hpp"
#include "program/quit_steps.hpp"
#include "program/start_failure.hpp"
#include "windows_rules/error_reason.hpp"

namespace orivane::program {
namespace {

// The lock file together with the sign that an Orivane holds it.
class HeldDataFolder final : public platform::HeldLock {
 public:
  HeldDataFolder(std::unique_ptr<platform::HeldLock> lock, std::unique_ptr<platform::NamedMutex> sign)
      : m_lock(std::move(lock)), m_sign(std::move(sign)) {}

 private:
  std::unique_ptr<platform::HeldLock> m_lock;
  std::unique_ptr<platform::NamedMutex> m_sign;
};

// The session-wide mutex every Orivane holds beside the folder's lock file: another program may hold the file too
// (a sync or backup agent opens it for a while), and only the sign tells the two apart. Named by the folder's
// fingerprint, letter case aside, as a mutex's name holds no path.
std::string sign_name(std::string_view data_dir) {
  const std::string id = core::winpath::path_id(data_dir);
  const std::uint64_t fingerprint = core::fnv1a64({reinterpret_cast<const std::uint8_t*>(id.data()), id.size()});
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fingerprint));
  return "Local\\Orivane.DataFolder." + std::string(hex);
}

enum class Holder { orivane, other_program, unknown };

// Who holds the lock file another start could not have: an Orivane holds the sign as long as it holds the file.
Holder lock_holder(platform::Processes& processes, std::string_view data_dir) {
  auto sign = processes.try_lock_named_mutex(sign_name(data_dir));
  if (sign) return Holder::other_program;  // given back at once
  return sign.error().code == platform::error_code::already_exists ? Holder::orivane : Holder::unknown;
}

StartFailure in_use_failure(std::string_view shown, Holder holder) {
  const std::string nothing_changed = "。这次启动已结束，没有改动其中的任何文件。";
  if (holder == Holder::orivane) {
    return build_failure("the data folder " + std::string(shown) + " is in use by another Orivane; nothing was changed",
                         "数据文件夹 " + std::string(shown) + " 正由另一个运行中的 Orivane 使用" + nothing_changed +
                             "请使用正在运行的那个，或先从它的通知区域图标退出，再启动 Orivane。");
  }
  const std::string who = holder == Holder::other_program ? "另一个程序（例如同步或备份软件）"
                                                          : "另一个程序（另一个 Orivane，或同步、备份等软件）";
  return build_failure("the data folder " + std::string(shown) + "'s lock file is held by another program" +
                           (holder == Holder::unknown ? " (perhaps an Orivane)" : "") + "; nothing was changed",
                       "数据文件夹 " + std::string(shown) + " 的锁文件 " + std::string(data_folder_lock_name) +
                           " 正被" + who + "打开，一直没有放开" + nothing_changed +
                           "请稍等片刻，或关闭占用它的程序，再启动 Orivane。");
}

StartFailure unwritable_failure(std::string_view shown, const core::Error& error) {
  return build_failure("cannot write in the data folder " + std::string(shown) + ": " + error.message,
                       "无法写入数据文件夹 " + std::string(shown) + "：" + windows_rules::reason_for_person(error) +
                           "。请确认你有权写入该文件夹、磁盘未满，再启动 Orivane。");
}

// The lock file is opened for reading only, so holding it proves nothing of writing: a folder the person may not
// write in would otherwise fail later, in the words of whatever first writes there (the web view's runtime). The
// written file proves it; one that cannot be deleted (a scanner or a sync tool has just opened it) stays for the next
// start to write over.
core::Result<void> prove_writable(platform::Files& files, std::string_view data_dir) {
  const std::string probe = core::winpath::join(data_dir, data_folder_probe_name);
  if (auto written = files.write_file(probe, "Orivane"); !written) return written;
  (void)files.remove_file(probe);
  return core::ok();
}

}  // namespace

std::unique_ptr<platform::HeldLock> lock_data_folder(platform::Platform& platform, std::string_view data_dir,
                                                     bool test_mode) {
  const std::string shown = platform.files.display_path(data_dir);
  auto* const boxes = &platform.message_boxes;
  if (auto made = platform.files.create_folder(data_dir); !made) {
    end_failed_start(
        build_failure("cannot make the data folder " + shown + ": " + made.error().message,
                      "无法创建数据文件夹 " + shown + "：" + windows_rules::reason_for_person(made.error()) +
                          "。请确认该位置存在、可以写入且磁盘未满，再启动 Orivane。"),
        boxes);
  }
  const std::string lock_path = core::winpath::join(data_dir, data_folder_lock_name);
  auto held = platform.lock_files.hold(lock_path, core::system_clock());
  const auto refused = [&] { return !held && held.error().code == platform::error_code::sharing_violation; };
  if (refused() && test_mode && lock_holder(platform.processes, data_dir) == Holder::orivane) {
    held = platform.lock_files.hold(lock_path, core::system_clock(), quit_limit);
  }
  if (refused()) {
    end_failed_start(in_use_failure(shown, lock_holder(platform.processes, data_dir)), boxes);
  }
  if (!held) end_failed_start(unwritable_failure(shown, held.error()), boxes);
  if (auto writable = prove_writable(platform.files, data_dir); !writable) {
    end_failed_start(unwritable_failure(shown, writable.error()), boxes);
  }
  // Only a sign that could not be had (an Orivane just ending on this folder) goes without one: it tells only.
  auto sign = platform.processes.try_lock_named_mutex(sign_name(data_dir));
  return std::make_unique<HeldDataFolder>(std::move(*held), sign ? std::move(*sign) : nullptr);
}

}  // namespace orivane::program
