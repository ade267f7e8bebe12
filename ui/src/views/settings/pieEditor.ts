// The pie editor's rules beside the pie's own slot model: the clock label of a position, and the values
// of the position lists ("kind:id", split at the first colon only, since item ids hold "c:\").
import type { PieEntry, Settings } from "../../shell/records";
import { contentEntries } from "../pie/pieSlots";

export const slotCounts = [6, 8, 10, 12];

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
  return { ...settings, pieSlots: n, pieItems: contentEntries({ ...settings, pieSlots: n }, []) };
}
