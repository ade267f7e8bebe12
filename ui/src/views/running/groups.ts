// The running-apps bar as data: windows grouped by application in a kept order, the buttons' texts, the bar's
// place on the work area, and where a group's window menu opens.
import { runningStripLayout } from "../../shell/records.gen";
import type { RunningWindow } from "./runningWindow";

export interface AppGroup {
  appId: string;
  name: string;
  icon: string | null;
  windows: RunningWindow[];
  foreground: boolean;
  minimized: boolean;
}

// The kept order of application ids: ids that are gone drop out, new ones join at the end in list order.
export function keepOrder(order: readonly string[], list: readonly RunningWindow[]): string[] {
  const present = new Set(list.map((w) => w.appId));
  const kept = order.filter((id) => present.has(id));
  const known = new Set(kept);
  for (const window of list) {
    if (!known.has(window.appId)) {
      known.add(window.appId);
      kept.push(window.appId);
    }
  }
  return kept;
}

// One group per application, in the kept order.
export function buildGroups(list: readonly RunningWindow[], order: readonly string[]): AppGroup[] {
  const byId = new Map<string, RunningWindow[]>();
  for (const window of list) {
    const windows = byId.get(window.appId);
    if (windows) windows.push(window);
    else byId.set(window.appId, [window]);
  }
  const groups: AppGroup[] = [];
  for (const appId of order) {
    const windows = byId.get(appId);
    const first = windows?.[0];
    if (!windows || !first) continue;
    groups.push({
      appId,
      name: first.appName || first.title,
      icon: windows.find((w) => w.icon !== null)?.icon ?? null,
      windows,
      foreground: windows.some((w) => w.foreground),
      minimized: windows.every((w) => w.minimized),
    });
  }
  return groups;
}

export function buttonLabel(group: AppGroup): string {
  let text = group.name;
  if (group.windows.length > 1) text += `，${group.windows.length} 个窗口`;
  if (group.foreground) text += "，当前前台";
  if (group.minimized) text += "，已最小化";
  return text;
}

export function tooltipText(group: AppGroup): string {
  const [only] = group.windows;
  if (group.windows.length > 1 || !only) return `${group.name}（${group.windows.length} 个窗口）`;
  const text = only.title !== group.name ? `${group.name} · ${only.title}` : group.name;
  return only.minimized ? `${text}（已最小化）` : text;
}

// The strip's column is the program's (`runningStripLayout`): the fences it lays out keep clear of it.
export const barWidth = runningStripLayout.width;
export const buttonPitch = 48; // a 42-pixel button and the 6-pixel gap after it
const margin = runningStripLayout.inset;
const listPadding = 8;

export interface BarPlace {
  left: number;
  top: number;
  height: number;
}

// `work` is [x, y, w, h] in the page's pixels; `reserve` the dock's reserved height (0 elsewhere).
export function barPlace(work: readonly [number, number, number, number], reserve: number, groups: number): BarPlace {
  const [x, y, , h] = work;
  const maxHeight = Math.max(barWidth, h - 2 * reserve - 2 * margin);
  const content = Math.max(1, groups) * buttonPitch - 6 + 2 * listPadding;
  const height = Math.min(maxHeight, content);
  return { left: x + margin, top: Math.round(y + Math.max(margin, (h - height) / 2)), height };
}

// A group's window menu opens right of the bar, downwards from the button's centre unless too few rows fit.
export function menuPlace(
  barLeft: number,
  buttonCentre: number,
  pageH: number,
  entries: number,
): { x: number; y: number; v: "up" | "down" } {
  const x = barLeft + barWidth + 8;
  if (buttonCentre < pageH - 60 - 34 * entries) return { x, y: buttonCentre - 18, v: "down" };
  return { x, y: buttonCentre + 18, v: "up" };
}

export function refusedNote(title: string): string {
  return `Windows 未允许切换到「${title}」，请再点一次`;
}

export function failedNote(title: string, message: string): string {
  return `「${title}」${message}，列表已刷新`;
}

export function listErrorText(message: string): string {
  return `无法读取运行中的窗口：${message}`;
}
