// The collection's pure rules: items grouped by the fences that list them, the shown items for a chip or
// a query, the pinned test, the shortened path of a result row and where a menu opens.
import type { Horizontal, Vertical } from "../../components/popMenu";
import type { DesktopItem, Fence, Pin } from "../../shell/records";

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

// A blank query shows the chip's items; otherwise the query is matched literally against the name, the
// extension and the path, ignoring case.
export function shownItems(groups: Group[], chip: string, query: string): DesktopItem[] {
  const q = query.trim().toLowerCase();
  const all = groups.flatMap((group) => group.items);
  if (q === "") return chip === "all" ? all : (groups.find((group) => group.id === chip)?.items ?? []);
  return all.filter((item) => item.name.toLowerCase().includes(q) || item.ext.toLowerCase() === q || item.path.toLowerCase().includes(q));
}

// A pin without arguments whose target is the item's path, ignoring case.
export function isPinned(item: DesktopItem, pins: Pick<Pin, "target" | "args">[]): boolean {
  const path = item.path.toLowerCase();
  return pins.some((pin) => !pin.args && pin.target.toLowerCase() === path);
}

// Longer than 64 characters: the first 22, "…" and the last 40, never cutting a surrogate pair in two.
export function shortPath(path: string): string {
  const chars = Array.from(path);
  if (chars.length <= 64) return path;
  return `${chars.slice(0, 22).join("")}…${chars.slice(-40).join("")}`;
}

// To the left near the right edge; upwards when the room below is under 260 and smaller than above.
export function collectionMenuPlace(x: number, y: number, windowW: number, windowH: number): { h: Horizontal; v: Vertical } {
  const below = windowH - y;
  return { h: x > windowW - 270 ? "left" : "right", v: below < 260 && below < y ? "up" : "down" };
}

// A key that types into the search: one printable character without Ctrl, Alt or Win, outside a composition.
export function typesIntoSearch(event: Pick<KeyboardEvent, "key" | "ctrlKey" | "altKey" | "metaKey" | "isComposing">): boolean {
  return !event.isComposing && !event.ctrlKey && !event.altKey && !event.metaKey && Array.from(event.key).length === 1;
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
