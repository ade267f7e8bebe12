// The pie's slots, built from the settings, the dock pins and the desktop items each time they change. The
// top slot always opens the run bar and the bottom one the settings; the others follow the user's own list,
// or by default the dock's first pins and two built-in actions. An entry whose pin, item or action is gone
// leaves its slot empty rather than failing.
import type { DesktopItem, PieEntry, Pin, Settings } from "../../shell/records";

export interface PieAction {
  id: string;
  name: string;
  glyph: string;
}

// In the order the settings offer them.
export const pieActions: readonly PieAction[] = [
  { id: "collection", name: "应用集合", glyph: "grid" },
  { id: "organize", name: "一键整理", glyph: "magic" },
  { id: "fences", name: "显示/隐藏文件框", glyph: "eye" },
  { id: "taskmgr", name: "任务管理器", glyph: "chip" },
  { id: "desktop", name: "显示桌面", glyph: "desktop" },
];

export type PieSlot =
  | { kind: "bar"; name: string }
  | { kind: "settings"; name: string }
  | { kind: "action"; name: string; action: PieAction }
  | { kind: "pin"; name: string; pin: Pin }
  | { kind: "item"; name: string; item: DesktopItem }
  | { kind: "empty"; name: string };

export const emptySlotName = "空位";
const emptySlot: PieSlot = { kind: "empty", name: emptySlotName };

// The slot count the settings ask for; anything but 6, 8, 10 or 12 (0, a count from elsewhere) counts as 8.
export function slotCount(settings: Settings | undefined): number {
  const n = settings?.pieSlots;
  return n === 6 || n === 8 || n === 10 || n === 12 ? n : 8;
}

// The dock-following contents for n slots: the first n − 4 pins, then the desktop and the collection.
export function dockDefault(n: number, pins: readonly Pick<Pin, "id">[]): (PieEntry | null)[] {
  const room = Math.max(0, n - 4);
  const entries: (PieEntry | null)[] = pins.slice(0, room).map((pin) => ({ kind: "pin", id: pin.id }));
  while (entries.length < room) entries.push(null);
  entries.push({ kind: "action", id: "desktop" }, { kind: "action", id: "collection" });
  return entries;
}

// The n − 2 entries of the free slots: the user's list or the dock's, cut or padded to fit.
export function contentEntries(settings: Settings | undefined, pins: readonly Pick<Pin, "id">[]): (PieEntry | null)[] {
  const n = slotCount(settings);
  const listed = settings?.pieItems ?? dockDefault(n, pins);
  const entries = listed.slice(0, n - 2);
  while (entries.length < n - 2) entries.push(null);
  return entries;
}

export function resolveEntry(
  entry: PieEntry | null | undefined,
  pins: readonly Pin[],
  items: Readonly<Record<string, DesktopItem>>,
): PieSlot {
  if (!entry) return emptySlot;
  if (entry.kind === "action") {
    const action = pieActions.find((a) => a.id === entry.id);
    return action ? { kind: "action", name: action.name, action } : emptySlot;
  }
  if (entry.kind === "pin") {
    const pin = pins.find((p) => p.id === entry.id);
    return pin ? { kind: "pin", name: pin.name, pin } : emptySlot;
  }
  if (entry.kind === "item") {
    const item = Object.hasOwn(items, entry.id) ? items[entry.id] : undefined;
    return item ? { kind: "item", name: item.name, item } : emptySlot;
  }
  return emptySlot;
}

export function buildPieSlots(
  settings: Settings | undefined,
  pins: readonly Pin[],
  items: Readonly<Record<string, DesktopItem>>,
): PieSlot[] {
  const n = slotCount(settings);
  const entries = contentEntries(settings, pins);
  const slots: PieSlot[] = [];
  let next = 0;
  for (let i = 0; i < n; i++) {
    if (i === 0) slots.push({ kind: "bar", name: "任务栏" });
    else if (i === n / 2) slots.push({ kind: "settings", name: "设置" });
    else slots.push(resolveEntry(entries[next++], pins, items));
  }
  return slots;
}
