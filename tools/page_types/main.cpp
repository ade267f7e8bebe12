// orivane_page_types <file>: writes the pages' record types to <file>, which is left untouched on a failure.

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "program/page_types.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orivane_page_types <output file>\n");
    return 2;
  }
  const auto text = orivane::program::page_types_text();
  if (!text) {
    std::fprintf(stderr, "orivane_page_types: %s\n", text.error().message.c_str());
    return 1;
  }
  // Through a temporary twin, so a reader never sees half a file.
  const std::filesystem::path target = argv[1];
  const std::filesystem::path temporary = target.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << *text;
    if (!out.flush()) {
      std::fprintf(stderr, "orivane_page_types: cannot write %s\n", temporary.c_str());
      return 1;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, target, error);
  if (error) {
    std::fprintf(stderr, "orivane_page_types: cannot replace %s: %s\n", target.c_str(), error.message().c_str());
    return 1;
  }
  return 0;
}
