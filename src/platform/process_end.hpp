#pragma once
// The program's last step. Its end leaves threads that cannot be joined (a command that never returned, the window
// thread with the web views): nothing may run after it that such a thread could be holding up. On Windows an
// ordinary exit tells every loaded module the process is detaching, under the loader's lock, and one blocked module
// or thread (a hung shell extension, the web view's runtime) keeps the process, with its data folder's lock, for
// good.

namespace orivane::platform {

// Ends this process at once with `code`: no exit handlers, no destructors of objects with static storage, no
// module's detach. The caller flushes what it wrote first.
[[noreturn]] void end_this_process(int code);

}  // namespace orivane::platform
