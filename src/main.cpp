// The process entry: everything, including the choice of mode, happens in run().
#include "lib/entry.hpp"

int main(int argc, char** argv) { orivane::lib::program_entry(argc, argv); }
