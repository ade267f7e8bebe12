// The region client and the lifting of this page, over the bridge. Every view that marks hit areas uses
// the region client; lifting acts only in overlay windows.
import { api } from "./bridge";
import { quietFailure } from "./errors";
import { createLifting, type Lifter } from "./lift";
import { collectHitRects, createRegionClient } from "./region";

const label = new URLSearchParams(window.location.search).get("label") ?? "";
const isOverlay = label.startsWith("overlay-");

export const region = createRegionClient({
  collect: (lifted) => collectHitRects(document, lifted),
  setRegion: (rects) => api.setRegion(rects),
  frame: (callback) => requestAnimationFrame(() => callback()),
  setTimer: (callback, ms) => setTimeout(callback, ms),
  clearTimer: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
  setLiftedClass: (on) => document.documentElement.classList.toggle("desk-lifted", on),
});

const lifting = createLifting({
  // Until the window commands exist natively these reject, which counts as not covered.
  covered: (box) => api.overlayCovered(box),
  raise: (on) => api.overlayRaise(on),
  setDeskLifted: region.setDeskLifted,
  setDeciding: (on) => document.documentElement.toggleAttribute("data-lift-deciding", on),
  scheduleRegion: region.scheduleRegion,
  flushRegion: region.flushRegion,
  frame: (callback) => requestAnimationFrame(() => callback()),
});

const none = () => {};

export function registerLifter(lifter: Lifter): () => void {
  return isOverlay ? lifting.registerLifter(lifter) : none;
}

export function registerLifterWhen(when: () => boolean, element: Lifter): () => void {
  return isOverlay ? lifting.registerLifterWhen(when, element) : none;
}

export const updateLift = lifting.updateLift;

// Keeping the keyboard for this page while any prompt of it is open: on for the first holder, off after
// the last.
let focusHolders = 0;
export function holdKeyboardFocus(): () => void {
  focusHolders += 1;
  if (focusHolders === 1) api.keyboardFocus(true).catch(quietFailure("接收键盘"));
  let released = false;
  return () => {
    if (released) return;
    released = true;
    focusHolders = Math.max(0, focusHolders - 1);
    if (focusHolders === 0) api.keyboardFocus(false).catch(quietFailure("交还键盘"));
  };
}

// An overlay is never the window in front by itself: a menu on it takes the keyboard while it is open, so that
// its Esc arrives. Other windows are in front while their menus are open and keep the keyboard as it is.
export function holdOverlayKeyboard(): () => void {
  return isOverlay ? holdKeyboardFocus() : none;
}

export function reassertKeyboardFocus(): void {
  if (focusHolders > 0) api.keyboardFocus(true).catch(quietFailure("再次接收键盘"));
}
