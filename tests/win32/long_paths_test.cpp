// Paths past the classic limit of 260 units: the normalisation the extended form must repeat, and the plain form
// the shell's calls are given.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "core/winpath.hpp"
#include "platform/types.hpp"
#include "platform/win32/wide.hpp"
#include "platform/win32/win32_files.hpp"
#include "support/path_normalization_cases.hpp"

namespace orivane::platform::win32 {
namespace {

// The rule's table, held against the system's own normalisation of the same plain paths.
TEST(LongPaths, WindowsNormalizesEveryPathOfTheTableAsTheRuleDoes) {
  for (const auto& [path, normalized] : testing_support::path_normalization_cases) {
    wchar_t full[1024] = {};
    const DWORD length = ::GetFullPathNameW(wide(path).c_str(), 1024, full, nullptr);
    ASSERT_GT(length, 0u) << path;
    EXPECT_EQ(narrow(std::wstring_view(full, length)), normalized) << path;
  }
}

// Fault guarded: the shell's calls (icon, menu, opening, properties, the recycle bin) were given the plain path
// past 260 units, which the shell cannot parse.
TEST(LongPaths, AnEntryPastTheShellsLimitIsNamedToTheShellByItsShortNames) {
  wchar_t temp[MAX_PATH + 1] = {};
  ASSERT_GT(::GetTempPathW(MAX_PATH + 1, temp), 0u);
  const std::string top = core::winpath::join(narrow(temp), "orivane-long-" + std::to_string(::GetCurrentProcessId()));
  std::string folder = top;
  while (folder.size() < 300) folder = core::winpath::join(folder, std::string(60, 'd'));
  Win32Files files;
  ASSERT_TRUE(files.create_folder(folder));
  const std::string deep = core::winpath::join(folder, "Deep notes.txt");
  ASSERT_TRUE(files.write_file(deep, "deep"));

  const auto name = shell_path(deep);
  ASSERT_TRUE(name) << name.error().message;
  EXPECT_LT(name->size(), std::size_t{MAX_PATH}) << narrow(*name);
  EXPECT_FALSE(name->starts_with(L"\\\\?\\")) << narrow(*name);
  const auto read = files.read_file(narrow(*name));
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(*read, "deep") << "the short names name the same file";
  const auto missing = shell_path(core::winpath::join(folder, "absent.txt"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, error_code::file_not_found) << missing.error().message;

  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(wide(core::winpath::system_path_form(top))), ignored);
}

}  // namespace
}  // namespace orivane::platform::win32
