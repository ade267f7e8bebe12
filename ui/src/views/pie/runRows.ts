// The running-applications rows beside the pie: windows grouped by application, at most three groups of
// at most three window chips, stacked along an arc around the disc so each row keeps the same gap from it.
// All lengths are the 100 % layout's logical pixels; the page scales the whole layout by pieSize.

// What the rows read of a running window.
export interface RunWindow {
  hwnd: string;
  pid: number;
  title: string;
  appId: string;
  appName: string;
  icon: string | null;
}

export interface RunGroup {
  name: string;
  icon: string | null;
  windows: RunWindow[];
}

export const layoutWidth = 1000;
export const discBox = 360;
export const slide = 180;
const rowRadius = 184;
const rowHeight = 62;
const rowPitch = 74;
const gap = 12;
const pillHalfHeight = 18;
export const maxGroups = 3;
export const maxChips = 3;

// Groups in list order, keyed by the application; the name is the application's, else the first window's title.
export function groupWindows(windows: readonly RunWindow[]): RunGroup[] {
  const groups = new Map<string, RunGroup>();
  for (const window of windows) {
    const group = groups.get(window.appId);
    if (group) {
      group.windows.push(window);
      group.icon ??= window.icon;
    } else {
      groups.set(window.appId, { name: window.appName || window.title, icon: window.icon, windows: [window] });
    }
  }
  return [...groups.values()];
}

export type Side = "left" | "right";

export interface RowBox {
  left: number;
  top: number;
  width: number;
  height: number;
}

export interface RunLayout {
  discLeft: number; // where the disc box rests
  discStartShift: number; // where its entry starts, relative to the resting place
  rows: RowBox[]; // one per shown group, or the single "no windows" row
  // The pill above the rows when more groups exist than are shown, as wide as the first row.
  more: { count: number; box: RowBox } | null;
}

// Distance of a row at vertical offset b from the layout's edge on the disc's side.
function rowInset(b: number): number {
  return slide + Math.sqrt(Math.max(0, rowRadius * rowRadius - b * b)) + gap;
}

function rowBox(side: Side, b: number, height: number): RowBox {
  const inset = rowInset(b);
  const width = layoutWidth - inset - gap;
  const left = side === "right" ? inset : layoutWidth - inset - width;
  return { left, top: discBox / 2 + b - height / 2, width, height };
}

export function runLayout(side: Side, groupCount: number): RunLayout {
  const shown = Math.max(1, Math.min(maxGroups, groupCount));
  const firstOffset = (-(shown - 1) / 2) * rowPitch;
  const rows: RowBox[] = [];
  for (let g = 0; g < shown; g++) rows.push(rowBox(side, firstOffset + g * rowPitch, rowHeight));
  const hidden = groupCount - maxGroups;
  const first = rowBox(side, firstOffset, rowHeight);
  const pillCentre = firstOffset - rowHeight / 2 - gap - pillHalfHeight;
  const more =
    hidden > 0
      ? { count: hidden, box: { ...first, top: discBox / 2 + pillCentre - pillHalfHeight, height: 2 * pillHalfHeight } }
      : null;
  return {
    discLeft: side === "left" ? layoutWidth - discBox : 0,
    discStartShift: side === "left" ? -slide : slide,
    rows,
    more,
  };
}

export function moreText(count: number): string {
  return `还有 ${count} 个应用`;
}

export function windowCountText(count: number): string {
  return `${count} 个窗口`;
}

export const noWindowsText = "没有其他运行中的窗口";
