// The process entry: everything, including the choice of mode, happens in program::program_entry.
#include "program/entry.hpp"

int main(int argc, char** argv) { orivane::program::program_entry(argc, argv); }
