// The switcher's panel as data: its grid of cards on the page, the selection's first place, and where each key
// moves it. Every index is taken with a true modulo, so no key or count of moves can make it negative.
import { parseColour, worstContrast } from "../../shell/contrast";

export interface SwitcherGrid {
  cardW: number;
  cardH: number;
  columns: number;
  rows: number;
  visibleRows: number;
  panelW: number;
  panelH: number;
  left: number;
  top: number;
}

export const cardGap = 12;
export const panelPadding = 24;

export function switcherGrid(pageW: number, pageH: number, count: number, iconSize: number | undefined): SwitcherGrid {
  const icon = iconSize ?? 52;
  const cardW = Math.round(icon * 2.4 + 44);
  const cardH = icon + 96;
  const fit = Math.floor((pageW * 0.86 - 2 * panelPadding + cardGap) / (cardW + cardGap));
  const columns = Math.max(1, Math.min(fit, Math.max(1, count)));
  const rows = Math.max(1, Math.ceil(count / columns));
  const visibleRows = Math.max(1, Math.floor((pageH * 0.8 - 2 * panelPadding + cardGap) / (cardH + cardGap)));
  const panelW = columns * (cardW + cardGap) - cardGap + 2 * panelPadding;
  const panelH = Math.min(rows, visibleRows) * (cardH + cardGap) - cardGap + 2 * panelPadding;
  return {
    cardW,
    cardH,
    columns,
    rows,
    visibleRows,
    panelW,
    panelH,
    left: Math.round((pageW - panelW) / 2),
    top: Math.round((pageH - panelH) / 2),
  };
}

// The remainder in 0 .. n - 1 (n > 0), whatever the sign of `value`.
export function wrap(value: number, n: number): number {
  return ((value % n) + n) % n;
}

// The first selection once the list is there: the window behind the current one (or the last, reversed),
// moved by the steps already made; 0 for fewer than two windows.
export function firstSelection(count: number, reverse: boolean, moves: number): number {
  if (count < 2) return 0;
  return wrap((reverse ? count - 1 : 1) + moves, count);
}

export type MoveKey = "next" | "prev" | "left" | "right" | "up" | "down";

export function isMoveKey(word: string): word is MoveKey {
  return ["next", "prev", "left", "right", "up", "down"].includes(word);
}

// The step a key adds to the moves buffered while the list loads.
export function pendingStep(word: MoveKey): number {
  return word === "next" || word === "right" || word === "down" ? 1 : -1;
}

// Where a key moves the selection in a grid of `columns` (down and up wrap to the first and the last row).
export function moveSelection(index: number, word: MoveKey, count: number, columns: number): number {
  if (count === 0) return index;
  const rows = Math.max(1, Math.ceil(count / columns));
  switch (word) {
    case "next":
    case "right":
      return wrap(index + 1, count);
    case "prev":
    case "left":
      return wrap(index - 1, count);
    case "down":
      return index + columns < count ? index + columns : index % columns;
    case "up":
      return index - columns >= 0 ? index - columns : Math.min(count - 1, (rows - 1) * columns + index);
  }
}

export function hintText(sticky: boolean): string {
  return sticky ? "方向键选择 · Enter 切换 · Esc 取消" : "松开 Alt 切换 · Esc 取消";
}

// The panel's own colours for "dark" and "light"; any other value takes the theme's menu colours.
export function panelColours(pieColor: string | undefined): { background: string; text: string } | null {
  if (pieColor === "dark") return { background: "#1d2029", text: "#eef1f8" };
  if (pieColor === "light") return { background: "#f7f8fc", text: "#1c2333" };
  return null;
}

// The selected card's ring: the accent where it stands out from the panel by 3:1 whatever shows through a
// translucent plate, else the panel's own text colour, which always does. A pale accent on the light panel
// would otherwise leave the selection unseen.
export function selectionRing(accent: string, panel: { background: string; text: string }, plate: number): string {
  const ring = parseColour(accent);
  const surface = parseColour(panel.background);
  if (!ring || !surface || ring.a < 1) return panel.text;
  return worstContrast(ring, { ...surface, a: surface.a * plate }) >= 3 ? accent : panel.text;
}

// How opaque the plate under the cards is for a material.
export function plateOpacity(material: string): number {
  if (material === "frost") return 0.72;
  if (material === "liquid") return 0.58;
  return 1;
}
