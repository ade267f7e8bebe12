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

// A menu that opens downwards ends above `bottom` (the window's bottom, or the top of the dock's band).
export function menuMaxHeight(v: Vertical, y: number, bottom: number): number {
  const room = v === "down" ? bottom - y - 8 : y - 8;
  return Math.max(160, room);
}

// Esc closes the innermost menu: of the menus open on the page the one opened last, and in it an open submenu
// before the menu itself. The key is taken before any other handler of the page sees it, so the panel or
// window that holds the menu stays open.
const escapeClosers: (() => void)[] = [];

function escape(event: KeyboardEvent) {
  if (event.key !== "Escape" || event.isComposing) return;
  const close = escapeClosers.at(-1);
  if (!close) return;
  event.preventDefault();
  event.stopImmediatePropagation();
  close();
}

// Registers a menu's closer while it is open; returns its removal.
export function closeOnEscape(close: () => void): () => void {
  if (escapeClosers.length === 0) window.addEventListener("keydown", escape, { capture: true });
  escapeClosers.push(close);
  return () => {
    const index = escapeClosers.lastIndexOf(close);
    if (index >= 0) escapeClosers.splice(index, 1);
    if (escapeClosers.length === 0) window.removeEventListener("keydown", escape, { capture: true });
  };
}
