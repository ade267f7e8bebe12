#pragma once
// Input: the system-wide low-level keyboard and mouse hooks, the key state, injected key batches and registered
// hot keys. Hooks and hot keys run on the calling thread until it is asked to stop; their callbacks run on that
// thread and must return quickly.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "core/stop.hpp"
#include "platform/types.hpp"

namespace orivane::platform {

struct KeyEvent {
  std::uint32_t vk = 0;  // 1-255
  bool up = false;
  bool alt_down = false;    // the system's flag that Alt was held with the key (LLKHF_ALTDOWN)
  bool injected = false;    // typed by a program, not a keyboard
  std::uint64_t extra = 0;  // the extra information its sender attached
  bool extended = false;    // the system's flag of an extended key (LLKHF_EXTENDED): arrows, Home, right Ctrl...
};

enum class MouseAction { move, left, right, middle, x1, x2, wheel };

struct MouseEvent {
  MouseAction action = MouseAction::move;
  bool up = false;  // for the buttons
  Point point;
};

enum class Verdict { pass, swallow };

struct HookCallbacks {
  std::function<Verdict(const KeyEvent&)> keyboard;
  // Optional; the mouse hook only watches, it never swallows.
  std::function<void(const MouseEvent&)> mouse;
  // Optional; called each time the hooks were installed again after the session was unlocked or the machine
  // resumed (the system may have removed them meanwhile), with the failure when the system refused a new hook:
  // the hook it replaces then stays.
  std::function<void(const core::Result<void>& installed)> reinstalled;
  // Optional; a line for the log when the hooks cannot be kept as asked: the mouse hook refused, the session's
  // unlock not heard (and when it is heard after all).
  std::function<void(const std::string& line)> report;
  // Optional; why the keyboard callback let its last key pass where a person may have expected it to act, in a few
  // words, or empty. A world that records what it delivered (the simulated one, for its control page) writes it
  // beside the verdict; Windows keeps no such record.
  std::function<std::string()> pass_reason;
  // Optional; called with each key the keyboard callback let pass, by a world whose windows take no keys themselves
  // (the simulated one: the pages are shown in a browser), for the program to hand it to its own window in front
  // as the system would. Windows hands keys to the focused window itself and never calls it.
  std::function<void(const KeyEvent&)> passed;
};

// Whether the key is one a keyboard sends with the extended prefix (E0): the arrows, Insert, Delete, Home, End,
// Page Up and Down, right Ctrl and Alt, the Windows and menu keys, Num Lock, Print Screen, the keypad's divide
// and the browser and media keys. Injected without the flag they would arrive as the keypad's keys or the left
// modifiers.
bool is_extended_key(std::uint32_t vk);

// One step of an injected key batch.
struct KeyStep {
  std::uint16_t vk = 0;
  bool up = false;
  bool operator==(const KeyStep&) const = default;
};

struct HotKeyRegistration {
  int id = 0;
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  bool win = false;
  std::uint32_t vk = 0;
};

class Input {
 public:
  virtual ~Input() = default;

  // Installs the keyboard hook (and the mouse hook when a mouse callback is given; its failure is reported), calls
  // `installed` once both are in place, then delivers events until `stop` is requested; the hooks are removed
  // before it returns. Fails at once when the keyboard hook cannot be installed. The system drops the events of
  // a callback that keeps it waiting and, after a few, removes the hook without a word: the callbacks never wait
  // for a lock another thread may hold long. On Windows the hooks are installed again after every unlock of the
  // session and every resume (a hidden window "OrivaneInputHooks" of the calling thread hears both; the session's
  // notices it asks for again while the system refuses them, as it does early in a logon).
  virtual core::Result<void> run_hooks(const HookCallbacks& callbacks, const std::function<void()>& installed,
                                       core::StopToken stop) = 0;

  // Whether the key (mouse buttons included, by their virtual-key codes) is down now.
  virtual bool is_key_down(std::uint32_t vk) = 0;

  // Injects the steps as one batch; every event carries `extra`.
  virtual core::Result<void> send_keys(std::span<const KeyStep> steps, std::uint64_t extra) = 0;

  // Registers the hot keys for the calling thread (a combination another program holds fails, and its id goes to
  // `failed`), reports the failed ids once through `registered`, then calls `pressed` with the id of each press,
  // once per press, until `stop` is requested. The registrations end before it returns.
  virtual void run_hotkeys(const std::vector<HotKeyRegistration>& hotkeys,
                           const std::function<void(const std::vector<int>& failed)>& registered,
                           const std::function<void(int id)>& pressed, core::StopToken stop) = 0;
};

}  // namespace orivane::platform
