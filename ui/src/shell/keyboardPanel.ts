// Panels floating on an overlay. Each lifts the overlay when another window covers it and takes its own
// presses, so the desktop under it does not see them. A keyboard panel also keeps the keyboard for the page
// while it is shown (a press inside asks for it again) and closes on Escape.
import { holdKeyboardFocus, reassertKeyboardFocus, registerLifter } from "./overlayServices";

function float(node: HTMLElement, pressed: () => void): () => void {
  const removeLifter = registerLifter(() => node);
  const pointerdown = (event: PointerEvent) => {
    event.stopPropagation();
    pressed();
  };
  node.addEventListener("pointerdown", pointerdown);
  return () => {
    node.removeEventListener("pointerdown", pointerdown);
    removeLifter();
  };
}

export function floatingPanel(node: HTMLElement) {
  return { destroy: float(node, () => {}) };
}

export function keyboardPanel(node: HTMLElement, onescape: () => void) {
  let close = onescape;
  const releaseFocus = holdKeyboardFocus();
  const stopFloating = float(node, reassertKeyboardFocus);
  const keydown = (event: KeyboardEvent) => {
    if (event.key === "Escape") close();
  };
  node.addEventListener("keydown", keydown);
  return {
    update(next: () => void) {
      close = next;
    },
    destroy() {
      node.removeEventListener("keydown", keydown);
      stopFloating();
      releaseFocus();
    },
  };
}
