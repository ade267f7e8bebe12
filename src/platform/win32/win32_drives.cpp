// Drives on Windows: the logical drive letters, their kinds, labels and space.
#include <windows.h>

#include "platform/drives.hpp"
#include "platform/win32/services.hpp"
#include "platform/win32/wide.hpp"

namespace orivane::platform::win32 {
namespace {

DriveKind kind_of(UINT type) {
  if (type == DRIVE_FIXED) return DriveKind::fixed;
  if (type == DRIVE_REMOVABLE) return DriveKind::removable;
  if (type == DRIVE_CDROM) return DriveKind::optical;
  if (type == DRIVE_REMOTE) return DriveKind::network;
  return DriveKind::other;
}

class Win32Drives final : public Drives {
 public:
  std::vector<DriveInfo> list() override {
    std::vector<DriveInfo> drives;
    const DWORD letters = ::GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
      if ((letters & (1u << i)) == 0) continue;
      const std::wstring root{static_cast<wchar_t>(L'A' + i), L':', L'\\'};
      DriveInfo drive;
      drive.root = narrow(root);
      drive.kind = kind_of(::GetDriveTypeW(root.c_str()));
      wchar_t label[MAX_PATH + 1] = {};
      // A drive without a medium has no label; it is still listed.
      if (::GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0)) {
        drive.label = narrow(label);
      }
      drives.push_back(std::move(drive));
    }
    return drives;
  }

  core::Result<DriveSpace> space(std::string_view root) override {
    ULARGE_INTEGER available{};
    ULARGE_INTEGER total{};
    if (!::GetDiskFreeSpaceExW(wide_path(root).c_str(), &available, &total, nullptr)) {
      return last_error("cannot read the space of " + std::string(root));
    }
    return DriveSpace{total.QuadPart, available.QuadPart};
  }
};

}  // namespace

std::unique_ptr<Drives> make_win32_drives() { return std::make_unique<Win32Drives>(); }

}  // namespace orivane::platform::win32
