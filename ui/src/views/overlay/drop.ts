// Where a dragged item lands in a fence, and the store change a drop makes.
import type { Fence, MonitorInfo } from "../../shell/records";
import { belongsHere } from "./desk";

export interface TileBox {
  id: string;
  left: number;
  top: number;
  right: number;
  bottom: number;
}

// The first tile (other than the dragged one) below the pointer, or on the pointer's row with the
// pointer left of its centre; "" means the end.
export function insertionPoint(tiles: TileBox[], dragged: string, x: number, y: number): string {
  for (const tile of tiles) {
    if (tile.id === dragged) continue;
    if (tile.top > y) return tile.id;
    if (tile.bottom >= y && x < (tile.left + tile.right) / 2) return tile.id;
  }
  return "";
}

// Takes the item out of every fence and puts it before `before` in the target (at the end for "" or an
// item that is gone). Returns the index the native side is told, counted without the item.
export function applyDrop(fences: Fence[], item: string, target: string, before: string): number | null {
  const into = fences.find((f) => f.id === target);
  if (!into) return null;
  for (const fence of fences) {
    if (fence.items.includes(item)) fence.items = fence.items.filter((id) => id !== item);
  }
  const at = before === "" ? -1 : into.items.indexOf(before);
  const index = at < 0 ? into.items.length : at;
  into.items = [...into.items.slice(0, index), item, ...into.items.slice(index)];
  return index;
}

// The fence an item dropped on another monitor's point lands in: the first, in configuration order, that is
// shown there, not collapsed, and holds the point; none while the fences are hidden.
export function fenceUnder(
  fences: readonly Fence[],
  visible: boolean,
  monitor: MonitorInfo,
  monitors: MonitorInfo[],
  x: number,
  y: number,
): Fence | null {
  if (!visible) return null;
  const holds = (f: Fence) => x >= f.x && x < f.x + f.w && y >= f.y && y < f.y + f.h;
  return fences.find((f) => !f.hidden && !f.collapsed && belongsHere(f.monitor, monitor, monitors) && holds(f)) ?? null;
}
