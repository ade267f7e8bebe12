// The collection's pure rules: items grouped by the fences that list them, the tiles of a chip, the pinned
// test and the grid's keys. The search's rules are in search.ts.
import type { DesktopItem, Fence, Pin } from "../../shell/records";
import { isPinnedTarget } from "./search";

export interface Group {
  id: string;
  title: string;
  items: DesktopItem[];
}

// Each fence in order with the items it lists that exist and no earlier fence listed; then the rest of the
// items, in the store's order, as "未归类".
export function collectionGroups(fences: Fence[], items: Map<string, DesktopItem>): Group[] {
  const seen = new Set<string>();
  const groups: Group[] = [];
  for (const fence of fences) {
    const listed: DesktopItem[] = [];
    for (const id of fence.items) {
      const item = items.get(id);
      if (!item || seen.has(id)) continue;
      seen.add(id);
      listed.push(item);
    }
    if (listed.length > 0) groups.push({ id: fence.id, title: fence.title, items: listed });
  }
  const loose = [...items.values()].filter((item) => !seen.has(item.id));
  if (loose.length > 0) groups.push({ id: "loose", title: "未归类", items: loose });
  return groups;
}

// The tiles of a chip: every group's items for "all", else that group's (none once it is gone).
export function shownItems(groups: Group[], chip: string): DesktopItem[] {
  if (chip === "all") return groups.flatMap((group) => group.items);
  return groups.find((group) => group.id === chip)?.items ?? [];
}

// A pin without arguments whose target is the item's path, ignoring case.
export function isPinned(item: DesktopItem, pins: Pick<Pin, "target" | "args">[]): boolean {
  return isPinnedTarget(item.path, pins);
}

// The grid's arrow keys: the next focused index, or "search" when Up leaves the first row.
export function gridMove(key: string, index: number, count: number, columns: number): number | "search" | null {
  const last = count - 1;
  const clampTo = (i: number) => Math.max(0, Math.min(last, i));
  switch (key) {
    case "ArrowLeft":
      return clampTo(index - 1);
    case "ArrowRight":
      return clampTo(index + 1);
    case "ArrowUp":
      return index < columns ? "search" : clampTo(index - columns);
    case "ArrowDown":
      return clampTo(index + columns);
    case "Home":
      return 0;
    case "End":
      return last;
    default:
      return null;
  }
}
