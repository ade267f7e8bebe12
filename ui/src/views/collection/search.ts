// The search part of the collection panel, as plain rules: when the page asks the native side (a 120 ms
// debounce, sequence numbers so that only the newest answer counts, repeats while the folder index is being
// built), which desktop items match, the rows and their texts, the keys of the result list and the hit menu.
import type { MenuEntry } from "../../components/popMenu";
import type { DesktopItem, Pin, SearchHit, SearchResult } from "../../shell/records";
import { quietFailure } from "../../shell/errors";
import { pathKey } from "../../shell/windowsPath";

export const searchDelayMs = 120;
export const indexingRepeatMs = 1500;
export const indexingRepeats = 20;

export interface SearchState {
  result: SearchResult | null;
  searching: boolean;
  hitIcons: Record<string, string>;
}

export interface SearchCalls {
  searchGlobal(query: string): Promise<SearchResult>;
  searchWarm(): Promise<unknown>;
}

// One asker per panel: its timer, sequence number and warm-up live and end with the panel.
export function createSearchAsker(state: SearchState, calls: SearchCalls) {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let sequence = 0;
  let warmed = false;

  const schedule = (text: string, delay: number, attempt: number) => {
    clearTimeout(timer);
    const mine = ++sequence;
    timer = setTimeout(() => {
      timer = undefined;
      state.searching = true;
      calls.searchGlobal(text).then(
        (result) => {
          if (mine !== sequence) return;
          state.result = result;
          for (const hit of [...result.apps, ...result.folders]) {
            if (hit.icon !== null) state.hitIcons[hit.key] = hit.icon;
          }
          state.searching = false;
          if (result.indexing && attempt < indexingRepeats) schedule(text, indexingRepeatMs, attempt + 1);
        },
        () => {
          if (mine !== sequence) return;
          state.result = null;
          state.searching = false;
        },
      );
    }, delay);
  };

  const asker = {
    // The first time per panel that the user starts to search; its failures do not matter.
    warmUp() {
      if (warmed) return;
      warmed = true;
      calls.searchWarm().catch(quietFailure("预热搜索"));
    },
    queryChanged(query: string) {
      const text = query.trim();
      if (text === "") {
        clearTimeout(timer);
        timer = undefined;
        sequence += 1;
        state.result = null;
        state.searching = false;
        return;
      }
      asker.warmUp();
      schedule(text, searchDelayMs, 0);
    },
    // The "icons" event: only the entries of search hits belong to the panel.
    takeIcons(icons: Record<string, string>) {
      for (const [key, path] of Object.entries(icons)) {
        if (key.startsWith("search|")) state.hitIcons[key] = path;
      }
    },
    dispose() {
      clearTimeout(timer);
      timer = undefined;
      sequence += 1;
    },
  };
  return asker;
}

const lower = (text: unknown) => (typeof text === "string" ? text.toLowerCase() : "");

// The whole trimmed query is one substring here; it is not split into terms.
export function desktopMatches(items: DesktopItem[], query: string): DesktopItem[] {
  const text = query.trim().toLowerCase();
  if (text === "") return [];
  return items.filter(
    (item) => lower(item.name).includes(text) || lower(item.ext) === text || lower(item.path).includes(text),
  );
}

export type SearchRow =
  | { id: string; kind: "item"; name: string; secondary: string; icon: string | null; item: DesktopItem }
  | { id: string; kind: "hit"; name: string; secondary: string; icon: string | null; hit: SearchHit };

export interface SearchSection {
  title: string;
  rows: SearchRow[];
}

function itemRow(item: DesktopItem): SearchRow {
  const path = typeof item.path === "string" ? item.path : "";
  return {
    id: `i:${item.id}`,
    kind: "item",
    name: typeof item.name === "string" ? item.name : "",
    secondary: item.kind === "system" ? "系统项目" : path,
    icon: item.icon ?? null,
    item,
  };
}

function hitRow(hit: SearchHit, hitIcons: Record<string, string>): SearchRow {
  return { id: `h:${hit.key}`, kind: "hit", name: hit.name, secondary: hit.path, icon: hitIcons[hit.key] ?? hit.icon, hit };
}

// The sections that have rows, in their fixed order, each path in one row only: the folder index also holds
// the folders on the desktop, and a desktop item comes before its twin among the hits, since it carries the
// item's own actions. A hit is known by its target, what opening it opens.
export function searchSections(
  matches: DesktopItem[],
  result: SearchResult | null,
  hitIcons: Record<string, string>,
): SearchSection[] {
  const shown = new Set<string>();
  const unshown = (path: unknown) => {
    if (typeof path !== "string" || path === "") return true;
    const key = pathKey(path);
    if (shown.has(key)) return false;
    shown.add(key);
    return true;
  };
  const hitRows = (hits: SearchHit[] | undefined) =>
    (hits ?? []).filter((hit) => unshown(hit.target)).map((hit) => hitRow(hit, hitIcons));
  return [
    { title: "桌面", rows: matches.filter((item) => unshown(item.path)).map(itemRow) },
    { title: "应用", rows: hitRows(result?.apps) },
    { title: "文件夹", rows: hitRows(result?.folders) },
  ].filter((section) => section.rows.length > 0);
}

// Long paths keep their start and their end; counted in characters, never splitting one.
export function shortenSecondary(text: string): string {
  const chars = Array.from(text);
  return chars.length > 64 ? `${chars.slice(0, 22).join("")}…${chars.slice(-40).join("")}` : text;
}

export function rowTooltip(row: SearchRow): string {
  return `${row.name}\n${row.secondary}`;
}

export function footerNote(rowCount: number, searching: boolean, result: SearchResult | null, query: string): string {
  if (rowCount > 0) return result?.indexing ? "正在建立文件夹索引，结果会陆续补全…" : "";
  if (searching || result?.indexing) return "正在搜索…";
  return `没有找到「${query.trim()}」`;
}

export function countText(query: string, searching: boolean, rowCount: number, itemCount: number): string {
  if (query.trim() === "") return String(itemCount);
  return searching && rowCount === 0 ? "…" : String(rowCount);
}

// Where a menu opens: leftwards near the right edge, upwards when the room below is under `room` (the hit
// menu's 220, the taller item menu's 260) and smaller than the room above.
export function menuSides(
  x: number,
  y: number,
  width: number,
  height: number,
  room = 220,
): { h: "left" | "right"; v: "up" | "down" } {
  const below = height - y;
  return { h: width - x < 270 ? "left" : "right", v: below < room && below < y ? "up" : "down" };
}

export function isPinnedTarget(target: string, pins: Pick<Pin, "target" | "args">[]): boolean {
  const wanted = target.toLowerCase();
  return pins.some((pin) => !pin.args && typeof pin.target === "string" && pin.target.toLowerCase() === wanted);
}

export interface HitActions {
  open(): void;
  pin(): void;
  reveal(path: string): void;
  copy(text: string): void;
}

export function hitMenuEntries(hit: SearchHit, pinned: boolean, actions: HitActions): MenuEntry[] {
  return [
    { label: "打开", icon: "open", action: actions.open },
    pinned
      ? { label: "已在常用栏", icon: "pin", disabled: true }
      : { label: "固定到常用栏", icon: "pin", action: actions.pin },
    {
      label: "打开所在位置",
      icon: "folder",
      disabled: hit.reveal === null,
      action: () => hit.reveal !== null && actions.reveal(hit.reveal),
    },
    { label: "复制路径", action: () => actions.copy(hit.reveal ?? hit.path) },
  ];
}

export type ListKeyOutcome =
  | { select: number }
  | { focusBox: true; append?: string }
  | null;

export type KeyPress = Pick<KeyboardEvent, "key" | "ctrlKey" | "altKey" | "metaKey"> & { isComposing?: boolean };

// A key that types into the search: one printable, non-blank character without Ctrl, Alt or Win, and never
// a key of an input-method composition (the composed text arrives on its own).
export function typesIntoSearch(event: KeyPress): boolean {
  const printable = Array.from(event.key).length === 1 && event.key.trim() !== "";
  return printable && !event.isComposing && !event.ctrlKey && !event.altKey && !event.metaKey;
}

// A key pressed in the result list with `index` selected among `count` rows.
export function listKey(event: KeyPress, index: number, count: number): ListKeyOutcome {
  switch (event.key) {
    case "ArrowDown":
      return { select: Math.min(index + 1, count - 1) };
    case "ArrowUp":
      return index <= 0 ? { focusBox: true } : { select: index - 1 };
    case "Home":
      return { select: 0 };
    case "End":
      return { select: count - 1 };
  }
  return typesIntoSearch(event) ? { focusBox: true, append: event.key } : null;
}
