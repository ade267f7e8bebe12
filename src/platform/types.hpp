#pragma once
// Small value types shared by the platform interfaces: screen geometry, window handles and the error codes
// that every implementation reports, so that callers test one set of codes whatever the operating system.

#include <compare>
#include <cstdint>

namespace orivane::platform {

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const Point&) const = default;
};

// Right and bottom are exclusive, as the window system counts them.
struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  std::int32_t width() const { return right - left; }
  std::int32_t height() const { return bottom - top; }
  bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  bool operator==(const Rect&) const = default;
};

// A top-level or child window of the window system; 0 is no window.
struct WindowHandle {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  auto operator<=>(const WindowHandle&) const = default;
};

// Codes carried in core::Error::code by every platform implementation (the Windows system error numbers; a result of
// the shell's where Windows has no such number).
namespace error_code {
constexpr int file_not_found = 2;
constexpr int path_not_found = 3;
constexpr int too_many_open_files = 4;
constexpr int access_denied = 5;
constexpr int invalid_handle = 6;
constexpr int not_enough_memory = 8;
constexpr int invalid_data = 13;
constexpr int not_same_device = 17;
constexpr int write_protected = 19;  // a medium (or, on the simulated world's host, a file system) that is read-only
constexpr int not_ready = 21;        // a drive without its medium
constexpr int sharing_violation = 32;
constexpr int lock_violation = 33;    // a part of the file another program has locked
constexpr int handle_disk_full = 39;  // the disk filled while a file was written
constexpr int not_supported = 50;
constexpr int name_taken = 52;  // a name this program makes for itself is held by another user's program
constexpr int invalid_parameter = 87;
constexpr int broken_pipe = 109;
constexpr int disk_full = 112;
constexpr int invalid_name = 123;
constexpr int directory_not_empty = 145;
constexpr int already_exists = 183;
constexpr int name_too_long = 206;
constexpr int directory_expected = 267;
constexpr int partial_copy = 299;  // memory of another process that cannot be read
constexpr int elevation_required = 740;
constexpr int shutdown_in_progress = 1115;  // the running instance quits but has not ended in time
constexpr int invalid_window_handle = 1400;
constexpr int invalid_icon_handle = 1402;
constexpr int class_already_exists = 1410;
constexpr int privilege_not_held = 1314;  // an operation the user's account may not do (a symbolic link, say)
constexpr int timeout = 1460;
constexpr int resource_type_not_found = 1813;
constexpr int cant_resolve_filename = 1921;  // a link loops or leaves its drive
// The recycle bin cannot take the entry (too large for it, on a drive without one, a bin set to delete at once):
// moving it there would delete it for good. The shell's own result for that, COPYENGINE_E_RECYCLE_FORCE_NUKE.
constexpr int not_recyclable = static_cast<int>(0x80270036u);
// The shell deleted the entry for good where it was asked to recycle it: no system number says so, so the program's
// own (an HRESULT with the customer bit).
constexpr int deleted_for_good = static_cast<int>(0xA0270001u);

// A failure of the shell's copy engine (its facility, 0x8027) with no system error number of its own, which the
// system has no text for.
constexpr bool from_copy_engine(int code) { return (static_cast<unsigned>(code) >> 16) == 0x8027u; }
}  // namespace error_code

}  // namespace orivane::platform
