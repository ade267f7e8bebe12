import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { DesktopItem, Fence, SearchHit, SearchResult } from "../src/shell/records";
import { collectionGroups } from "../src/views/collection/collectionRules";
import {
  countText,
  createSearchAsker,
  desktopMatches,
  footerNote,
  hitMenuEntries,
  isPinnedTarget,
  listKey,
  menuSides,
  searchSections,
  shortenSecondary,
  type SearchState,
} from "../src/views/collection/search";

function hit(key: string, icon: string | null = null, reveal: string | null = "C:\\x"): SearchHit {
  return { key, name: key, path: `C:\\${key}`, kind: "folder", target: `C:\\${key}`, reveal, icon };
}

function result(indexing: boolean, folders: SearchHit[] = []): SearchResult {
  return { apps: [], folders, indexing };
}

// A native side whose answers the test hands out one by one.
function nativeSide() {
  const asked: string[] = [];
  const answers: { resolve: (r: SearchResult) => void; reject: (e: unknown) => void }[] = [];
  const warm = vi.fn(() => Promise.reject(new Error("ignored")));
  const calls = {
    searchGlobal: (query: string) =>
      new Promise<SearchResult>((resolve, reject) => {
        asked.push(query);
        answers.push({ resolve, reject });
      }),
    searchWarm: warm,
  };
  return { asked, answers, warm, calls };
}

function freshState(): SearchState {
  return { result: null, searching: false, hitIcons: {} };
}

describe("asking the native side", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("asks once, 120 ms after the last key, with the trimmed text, and warms up once", async () => {
    const native = nativeSide();
    const state = freshState();
    const asker = createSearchAsker(state, native.calls);
    for (const query of ["c", "co", "cod", " code "]) {
      asker.queryChanged(query);
      await vi.advanceTimersByTimeAsync(60);
    }
    expect(native.asked).toEqual([]);
    await vi.advanceTimersByTimeAsync(60);
    expect(native.asked).toEqual(["code"]);
    expect(state.searching).toBe(true);
    expect(native.warm).toHaveBeenCalledTimes(1);
  });

  it("ignores a late answer after the box was cleared", async () => {
    const native = nativeSide();
    const state = freshState();
    const asker = createSearchAsker(state, native.calls);
    asker.queryChanged("docs");
    await vi.advanceTimersByTimeAsync(120);
    asker.queryChanged("   ");
    native.answers[0]!.resolve(result(false, [hit("search|c:\\docs")]));
    await vi.advanceTimersByTimeAsync(0);
    expect(state.result).toBeNull();
    expect(state.searching).toBe(false);
  });

  it("repeats every 1.5 s while indexing, at most 20 times, and new typing ends the repeats", async () => {
    const native = nativeSide();
    const state = freshState();
    const asker = createSearchAsker(state, native.calls);
    asker.queryChanged("docs");
    await vi.advanceTimersByTimeAsync(120);
    for (let answered = 0; answered < 25; answered += 1) {
      native.answers[answered]?.resolve(result(true));
      await vi.advanceTimersByTimeAsync(1500);
    }
    expect(native.asked.length).toBe(21);
    expect(native.asked.every((q) => q === "docs")).toBe(true);

    asker.queryChanged("docs2");
    await vi.advanceTimersByTimeAsync(120);
    native.answers[21]!.resolve(result(true));
    await vi.advanceTimersByTimeAsync(1499);
    asker.queryChanged("docs3");
    await vi.advanceTimersByTimeAsync(5000);
    expect(native.asked.slice(21)).toEqual(["docs2", "docs3"]);
  });

  it("keeps hit icons from answers and from the icons event, and clears the result on a failure", async () => {
    const native = nativeSide();
    const state = freshState();
    const asker = createSearchAsker(state, native.calls);
    asker.queryChanged("a");
    await vi.advanceTimersByTimeAsync(120);
    native.answers[0]!.resolve(result(false, [hit("search|a", "C:\\icons\\a.png"), hit("search|b")]));
    await vi.advanceTimersByTimeAsync(0);
    asker.takeIcons({ "search|b": "C:\\icons\\b.png", "c:\\desktop\\item": "C:\\icons\\i.png" });
    expect(state.hitIcons).toEqual({ "search|a": "C:\\icons\\a.png", "search|b": "C:\\icons\\b.png" });

    asker.queryChanged("ab");
    await vi.advanceTimersByTimeAsync(120);
    native.answers[1]!.reject(new Error("gone"));
    await vi.advanceTimersByTimeAsync(0);
    expect(state.result).toBeNull();
    expect(state.searching).toBe(false);
  });

  it("stops asking when the panel goes", async () => {
    const native = nativeSide();
    const asker = createSearchAsker(freshState(), native.calls);
    asker.queryChanged("docs");
    asker.dispose();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(native.asked).toEqual([]);
  });
});

function item(id: string, name: string, extra: Partial<DesktopItem> = {}): DesktopItem {
  return { id, name, path: `C:\\Users\\me\\Desktop\\${name}`, ext: "", kind: "file", category: "", icon: null, ...extra };
}

describe("the result list", () => {
  it("filters desktop items in fence order by name, extension or path, with the query as one substring", () => {
    const items = new Map([
      ["b", item("b", "Budget.xlsx", { ext: "xlsx" })],
      ["a", item("a", "Notes", { path: "D:\\Work\\Notes" })],
      ["c", item("c", "Report")],
    ]);
    const fences = [
      { id: "f1", title: "1", items: ["c", "gone", "a"] },
      { id: "f2", title: "2", items: ["a"] },
    ] as Fence[];
    const grouped = collectionGroups(fences, items).flatMap((group) => group.items);
    expect(grouped.map((i) => i.id)).toEqual(["c", "a", "b"]);
    expect(desktopMatches(grouped, " XLSX ").map((i) => i.id)).toEqual(["b"]);
    expect(desktopMatches(grouped, "work").map((i) => i.id)).toEqual(["a"]);
    expect(desktopMatches(grouped, "desktop").map((i) => i.id)).toEqual(["c", "b"]);
    expect(desktopMatches(grouped, "no tes")).toEqual([]);
  });

  it("makes the sections that have rows, with icons from the map before the hit's own", () => {
    const sections = searchSections([item("s", "This PC", { kind: "system" })], result(true, [hit("search|f", "old")]), {
      "search|f": "new",
    });
    expect(sections.map((s) => s.title)).toEqual(["桌面", "文件夹"]);
    expect(sections[0]!.rows[0]).toMatchObject({ id: "i:s", secondary: "系统项目" });
    expect(sections[1]!.rows[0]).toMatchObject({ id: "h:search|f", icon: "new" });
  });

  // Fault guarded: a folder on the desktop was listed, and counted, under 桌面 and again under 文件夹.
  it("lists each path once, a desktop item before its twin among the hits, paths compared as Windows compares them", () => {
    const desktop = [item("h", "Holiday photos", { kind: "folder" }), item("e", "Été", { kind: "folder" })];
    const folder = (path: string): SearchHit => ({ ...hit(`search|${path.toLowerCase()}`), name: path.split(/[\\/]/).at(-1)!, path, target: path });
    const app: SearchHit = { ...hit("search|d:\\tools"), kind: "app", path: "应用 · Tools", target: "D:\\Tools" };
    const answer: SearchResult = {
      apps: [app],
      folders: [
        folder("c:\\users\\ME\\desktop\\HOLIDAY PHOTOS"),
        folder("C:/Users/me/Desktop/Holiday photos"),
        folder("C:\\Users\\me\\Desktop\\Holiday photos 2024"),
        folder("d:\\tools"),
        folder("C:\\USERS\\ME\\DESKTOP\\ÉTÉ"),
      ],
      indexing: false,
    };
    const sections = searchSections(desktop, answer, {});
    expect(sections.map((s) => [s.title, s.rows.map((row) => row.secondary)])).toEqual([
      ["桌面", ["C:\\Users\\me\\Desktop\\Holiday photos", "C:\\Users\\me\\Desktop\\Été"]],
      ["应用", ["应用 · Tools"]],
      ["文件夹", ["C:\\Users\\me\\Desktop\\Holiday photos 2024"]],
    ]);
    expect(sections[0]!.rows.map((row) => row.kind)).toEqual(["item", "item"]);
  });

  it.each([
    ["C:\\short", "C:\\short"],
    ["a".repeat(64), "a".repeat(64)],
    ["x".repeat(22) + "y".repeat(3) + "z".repeat(40), `${"x".repeat(22)}…${"z".repeat(40)}`],
    ["文".repeat(30) + "😀".repeat(40), `${"文".repeat(22)}…${"😀".repeat(40)}`],
  ])("shortens %s by characters", (text, shown) => {
    expect(shortenSecondary(text)).toBe(shown);
  });

  it.each([
    [3, false, result(true), "正在建立文件夹索引，结果会陆续补全…"],
    [3, false, result(false), ""],
    [0, true, null, "正在搜索…"],
    [0, false, result(true), "正在搜索…"],
    [0, false, result(false), "没有找到「docs」"],
  ] as const)("with %i rows the note is right", (rows, searching, answer, note) => {
    expect(footerNote(rows, searching, answer, "  docs ")).toBe(note);
  });

  it("counts rows while searching, and desktop items without a query", () => {
    expect(countText("", true, 0, 42)).toBe("42");
    expect(countText("doc", true, 0, 42)).toBe("…");
    expect(countText("doc", true, 5, 42)).toBe("5");
    expect(countText("doc", false, 0, 42)).toBe("0");
  });
});

describe("the hit menu and keys", () => {
  it.each([
    [100, 100, 800, { h: "right", v: "down" }],
    [731, 100, 800, { h: "left", v: "down" }],
    [730, 100, 800, { h: "right", v: "down" }],
    [100, 581, 800, { h: "right", v: "up" }],
    [100, 580, 800, { h: "right", v: "down" }],
    [100, 150, 300, { h: "right", v: "down" }], // little room below, but less above
  ])("opens at %i,%i in a page %i high towards the room", (x, y, height, sides) => {
    expect(menuSides(x, y, 1000, height)).toEqual(sides);
  });

  it("offers pinning unless a pin without arguments has the target, and copies the reveal or the path", () => {
    const pins = [
      { id: "p1", name: "a", target: "C:\\TOOLS\\a.exe", args: "", missing: false },
      { id: "p2", name: "b", target: "C:\\Tools\\b.exe", args: "--flag", missing: false },
    ];
    expect(isPinnedTarget("c:\\tools\\A.exe", pins)).toBe(true);
    expect(isPinnedTarget("C:\\Tools\\b.exe", pins)).toBe(false);

    const copied: string[] = [];
    const actions = { open: vi.fn(), pin: vi.fn(), reveal: vi.fn(), copy: (text: string) => copied.push(text) };
    const noReveal = hitMenuEntries(hit("search|x", null, null), true, actions);
    expect(noReveal.map((e) => [e.label, e.disabled ?? false])).toEqual([
      ["打开", false],
      ["已在常用栏", true],
      ["打开所在位置", true],
      ["复制路径", false],
    ]);
    noReveal[3]!.action!();
    hitMenuEntries(hit("search|y"), false, actions)[3]!.action!();
    expect(copied).toEqual(["C:\\search|x", "C:\\x"]);
  });

  it.each([
    ["ArrowDown", 0, { select: 1 }],
    ["ArrowDown", 4, { select: 4 }],
    ["ArrowUp", 0, { focusBox: true }],
    ["ArrowUp", 3, { select: 2 }],
    ["Home", 3, { select: 0 }],
    ["End", 0, { select: 4 }],
    ["k", 2, { focusBox: true, append: "k" }],
    ["文", 2, { focusBox: true, append: "文" }],
    [" ", 2, null],
    ["Enter", 2, null],
  ] as const)("%s on row %i", (key, index, outcome) => {
    expect(listKey({ key, ctrlKey: false, altKey: false, metaKey: false }, index, 5)).toEqual(outcome);
  });

  it("leaves shortcuts with modifiers and keys of a composition alone", () => {
    expect(listKey({ key: "c", ctrlKey: true, altKey: false, metaKey: false }, 0, 5)).toBeNull();
    expect(listKey({ key: "n", ctrlKey: false, altKey: false, metaKey: false, isComposing: true }, 0, 5)).toBeNull();
  });
});
