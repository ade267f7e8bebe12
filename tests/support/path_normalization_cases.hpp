#pragma once
// Full paths and what Windows' normalisation of a path text (GetFullPathNameW) makes of them: one table for the
// rule's own test and for the test that holds it against the system.

#include <string_view>

namespace orivane::testing_support {

struct NormalizationCase {
  std::string_view path;
  std::string_view normalized;
};

inline constexpr NormalizationCase path_normalization_cases[] = {
    // The last name loses every trailing period and space.
    {"C:\\x\\notes.", "C:\\x\\notes"},
    {"C:\\x\\notes. . ", "C:\\x\\notes"},
    {"C:\\x\\a.b.", "C:\\x\\a.b"},
    {"C:\\x\\a .b ", "C:\\x\\a .b"},
    {"C:\\x\\ .", "C:\\x\\"},
    {"C:\\x\\...", "C:\\x\\"},
    {"C:\\ ", "C:\\"},
    // A name followed by a separator loses one period, and no space.
    {"C:\\x\\foo.\\bar", "C:\\x\\foo\\bar"},
    {"C:\\x\\foo..\\bar", "C:\\x\\foo.\\bar"},
    {"C:\\x\\foo \\bar", "C:\\x\\foo \\bar"},
    {"C:\\x\\foo. .\\bar", "C:\\x\\foo. \\bar"},
    {"C:\\x\\foo.\\", "C:\\x\\foo\\"},
    {"C:\\x\\foo \\", "C:\\x\\foo \\"},
    // Separators, "." and "..", never above the root.
    {"C:/x//a///b", "C:\\x\\a\\b"},
    {"C:\\x\\a\\\\", "C:\\x\\a\\"},
    {"C:\\x\\a\\..", "C:\\x"},
    {"C:\\x\\a\\.", "C:\\x\\a"},
    {"C:\\x\\a\\..\\", "C:\\x\\"},
    {"C:\\x\\a.\\.\\b.", "C:\\x\\a\\b"},
    {"C:\\x\\..\\..\\..", "C:\\"},
    {"C:\\.", "C:\\"},
    // A share's root is kept whole.
    {"\\\\srv\\share", "\\\\srv\\share"},
    {"\\\\srv\\share\\", "\\\\srv\\share\\"},
    {"\\\\srv\\share\\a.", "\\\\srv\\share\\a"},
    {"\\\\srv\\share\\..", "\\\\srv\\share\\"},
    {"\\\\srv\\share\\a\\..\\..\\b", "\\\\srv\\share\\b"},
};

}  // namespace orivane::testing_support
