// A prompt or editor floating on an overlay: while it is shown it keeps the keyboard for the page, lifts the
// overlay when another window covers it, takes its own presses (so the desktop under it does not see them,
// and a press inside asks for the keyboard again) and closes on Escape.
import { holdKeyboardFocus, reassertKeyboardFocus, registerLifter } from "./overlayServices";

export function keyboardPanel(node: HTMLElement, onescape: () => void) {
  let close = onescape;
  const releaseFocus = holdKeyboardFocus();
  const removeLifter = registerLifter(() => node);
  const pointerdown = (event: PointerEvent) => {
    event.stopPropagation();
    reassertKeyboardFocus();
  };
  const keydown = (event: KeyboardEvent) => {
    if (event.key === "Escape") close();
  };
  node.addEventListener("pointerdown", pointerdown);
  node.addEventListener("keydown", keydown);
  return {
    update(next: () => void) {
      close = next;
    },
    destroy() {
      node.removeEventListener("pointerdown", pointerdown);
      node.removeEventListener("keydown", keydown);
      removeLifter();
      releaseFocus();
    },
  };
}
