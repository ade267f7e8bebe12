// The process entry: everything, including the choice of mode, happens in lib::program_entry.
#include "lib/entry.hpp"

int main(int argc, char** argv) { orivane::lib::program_entry(argc, argv); }
