// The pie editor's rules: which entry each position holds, the clock label of a position, and the values
// of the position lists ("kind:id", split at the first colon only, since item ids hold "c:\").
import type { PieEntry, Pin, Settings } from "../../shell/records";

export const pieActions: { id: string; name: string; glyph: string }[] = [
  { id: "collection", name: "应用集合", glyph: "grid" },
  { id: "organize", name: "一键整理", glyph: "magic" },
  { id: "fences", name: "显示/隐藏文件框", glyph: "eye" },
  { id: "taskmgr", name: "任务管理器", glyph: "chip" },
  { id: "desktop", name: "显示桌面", glyph: "desktop" },
];

export const slotCounts = [6, 8, 10, 12];

export function slotCount(settings: Settings | undefined): number {
  return settings?.pieSlots || 8;
}

// Follows the dock: the first n - 4 pins, empty places up to n - 4, then "显示桌面" and "应用集合".
export function defaultCustomList(n: number, pins: Pick<Pin, "id">[]): (PieEntry | null)[] {
  const list: (PieEntry | null)[] = pins.slice(0, Math.max(0, n - 4)).map((pin) => ({ kind: "pin", id: pin.id }));
  while (list.length < n - 4) list.push(null);
  return [...list, { kind: "action", id: "desktop" }, { kind: "action", id: "collection" }];
}

export function fitted(entries: (PieEntry | null)[], n: number): (PieEntry | null)[] {
  const list = entries.slice(0, Math.max(0, n - 2));
  while (list.length < n - 2) list.push(null);
  return list;
}

export function currentEntries(settings: Settings | undefined, pins: Pick<Pin, "id">[]): (PieEntry | null)[] {
  const n = slotCount(settings);
  return fitted(settings?.pieItems ?? defaultCustomList(n, pins), n);
}

// The configurable positions in increasing order: all but 0 and n / 2.
export function freePositions(n: number): number[] {
  return Array.from({ length: n }, (_, p) => p).filter((p) => p !== 0 && p !== n / 2);
}

// The nearest whole hour of the position, halves going up; 12 for straight up.
export function clockLabel(position: number, n: number): string {
  const hour = Math.floor((position * 12) / n + 0.5);
  return `${hour === 0 ? 12 : hour} 点方向`;
}

export function entryValue(entry: PieEntry | null): string {
  return entry ? `${entry.kind}:${entry.id}` : "";
}

export function parseEntryValue(value: string): PieEntry | null {
  const colon = value.indexOf(":");
  if (colon < 0) return null;
  const kind = value.slice(0, colon);
  if (kind !== "action" && kind !== "pin" && kind !== "item") return null;
  return { kind, id: value.slice(colon + 1) };
}

// The settings after a new slot count: with a custom list the list is cut or padded in the same change.
export function withSlotCount(settings: Settings, n: number): Settings {
  if (!settings.pieItems) return { ...settings, pieSlots: n };
  return { ...settings, pieSlots: n, pieItems: fitted(settings.pieItems, n) };
}
