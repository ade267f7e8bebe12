// Where a context menu opens at the pointer: to the left near the right edge, upwards when the room
// below (down to `bottom`, the top of the dock's band where this overlay holds the dock) is short and more lies above.
import type { Horizontal, Vertical } from "../../components/popMenu";

export function menuPlace(x: number, y: number, windowW: number, bottom: number): { h: Horizontal; v: Vertical } {
  const below = bottom - y;
  return {
    h: x > windowW - 270 ? "left" : "right",
    v: below < 380 && y > below ? "up" : "down",
  };
}

// The rename prompt sits under the pointer, 280 wide, inside the window.
export function promptPlace(x: number, y: number, windowW: number, windowH: number): { left: number; top: number } {
  return {
    left: Math.max(8, Math.min(windowW - 288, x - 140)),
    top: Math.max(8, Math.min(windowH - 110, y + 8)),
  };
}

export function stylePanelPlace(x: number, y: number, windowW: number, windowH: number) {
  return { left: Math.max(0, Math.min(x, windowW - 290)), top: Math.max(8, Math.min(y, windowH - 560)) };
}
