// The tray row's layout rules: which icon goes where, how many fit, the hidden-icons pop-up and the texts.
import type { TrayDockState, TrayIcon, TraySystemPart } from "./trayDock";

export const rowHeight = 30;
export const iconSlot = 26;
export const gridCell = 34;
export const gridColumns = 6;
const gridPadding = 20;
const chipRoom = iconSlot + 16;

export interface TrayGroups {
  left: TrayIcon[];
  right: TrayIcon[];
  hidden: TrayIcon[];
  // The taskbar's own buttons drawn from their pictures ("quick" is drawn from glyphs when it has none).
  native: TraySystemPart[];
  notify: TraySystemPart | null;
  clock: TraySystemPart | null;
}

export function trayGroups(dock: TrayDockState): TrayGroups {
  const part = (kind: string) => dock.system.find((p) => p.kind === kind) ?? null;
  const notify = part("notify");
  return {
    left: dock.icons.filter((i) => !i.system && !i.hidden),
    right: dock.icons.filter((i) => i.system && !i.hidden),
    hidden: dock.icons.filter((i) => i.hidden),
    native: dock.system.filter((p) => p.kind !== "clock" && p.kind !== "notify" && (p.icon !== null || p.kind === "quick")),
    notify: notify?.icon ? notify : null,
    clock: part("clock"),
  };
}

// How many left icons are shown in a row `rowWidth` wide whose right group takes `rightWidth`; before the
// first measurement (null) all of them.
export function shownLeftCount(total: number, rowWidth: number | null, rightWidth: number): number {
  if (rowWidth === null) return total;
  return Math.min(total, Math.max(0, Math.floor((rowWidth - rightWidth - chipRoom) / iconSlot)));
}

// Left icons that do not fit go into the pop-up before the hidden ones.
export function overflowList(groups: TrayGroups, shown: number): TrayIcon[] {
  return [...groups.left.slice(shown), ...groups.hidden];
}

export function rowMinWidth(rightWidth: number): number {
  return rightWidth + 3 * iconSlot + 28;
}

export interface PopupBox {
  left: number;
  width: number;
  height: number;
  columns: number;
}

// The hidden-icons pop-up of `count` icons, in the row's own coordinates: its left edge near the chip but
// never closer than 8 px to the window's left edge.
export function popupBox(count: number, barLeft: number, rowLeft: number, chipLeft: number): PopupBox {
  const n = Math.max(1, count);
  const columns = Math.min(gridColumns, n);
  return {
    left: Math.max(8 - barLeft - rowLeft, chipLeft - 8),
    width: columns * gridCell + gridPadding,
    height: Math.ceil(n / gridColumns) * gridCell + gridPadding,
    columns,
  };
}

export const chipTip = (count: number) => `显示隐藏的图标（${count}）`;

const tipLines = (tip: string) =>
  tip
    .split(/\r?\n|\r/)
    .map((line) => line.trim())
    .filter((line) => line !== "");

// An icon's name and tip: its tip's lines joined on one line.
export function iconLabel(tip: string): string {
  const lines = tipLines(tip);
  return lines.length ? lines.join(" · ") : "托盘图标";
}

export function clickFailure(tip: string, error: string): string {
  return `${tipLines(tip)[0] ?? "托盘图标"}：${error}`;
}

const weekdays = "日一二三四五六";

export function clockTexts(now: Date) {
  const y = now.getFullYear();
  const m = now.getMonth() + 1;
  const d = now.getDate();
  const w = weekdays[now.getDay()];
  return {
    time: `${now.getHours()}:${String(now.getMinutes()).padStart(2, "0")}`,
    date: `${m}/${d} 周${w}`,
    long: `${y}年${m}月${d}日 星期${w}`,
  };
}

// The clock's next refresh: just past the coming minute boundary.
export function msToNextMinute(now: Date): number {
  return 60_000 - (now.getSeconds() * 1000 + now.getMilliseconds()) + 50;
}
