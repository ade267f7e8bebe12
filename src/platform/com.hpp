#pragma once
// COM: the shell's object model needs an apartment on each thread that uses it.

namespace orivane::platform {

class Com {
 public:
  virtual ~Com() = default;
  // Joins a single-threaded apartment on the calling thread; repeating it is harmless and it is never undone.
  virtual void init_single_threaded() = 0;
  virtual bool initialised_on_this_thread() = 0;
};

}  // namespace orivane::platform
