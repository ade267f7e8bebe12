#include "input/input_flags.hpp"
#include "input/signals.hpp"

namespace orivane::input {

InputFlags& shared_input_flags() {
  static InputFlags flags;
  return flags;
}

SignalSlot<PieSignal>& pie_signal_sender() {
  static SignalSlot<PieSignal> slot;
  return slot;
}

SignalSlot<SwitcherSignal>& switcher_signal_sender() {
  static SignalSlot<SwitcherSignal> slot;
  return slot;
}

}  // namespace orivane::input
