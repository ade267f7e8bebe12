#pragma once
// A module of the contract helper's own on Windows, loaded with it, whose detach from the process says "module detach
// ran" on standard output once armed: an ordinary exit detaches every module, the program's end none.

extern "C" void orivane_arm_detach_probe();
