// The pop-up menu's entries and the geometry that does not need the page: where it opens and how far its
// hit area reaches beyond it.
export interface MenuEntry {
  label?: string;
  icon?: string;
  img?: string;
  hint?: string;
  checked?: boolean;
  danger?: boolean;
  disabled?: boolean;
  separator?: boolean;
  children?: MenuEntry[];
  action?: () => void;
}

export type Horizontal = "left" | "right";
export type Vertical = "up" | "down";

// The click-through padding (top, right, bottom, left); an open submenu of n entries adds 31 n + 8 on the
// side the menu grows towards.
export function menuHitPad(v: Vertical, openSubmenuEntries: number | null): [number, number, number, number] {
  const f = openSubmenuEntries === null ? 0 : 31 * openSubmenuEntries + 8;
  return v === "down" ? [18, 30, 42 + f, 30] : [18 + f, 30, 42, 30];
}

export function menuMaxHeight(v: Vertical, y: number, windowHeight: number): number {
  const room = v === "down" ? windowHeight - y - 8 : y - 8;
  return Math.max(160, room);
}
