import { describe, expect, it } from "vitest";
import type { DesktopItem, Fence } from "../src/shell/records";
import { collectionGroups, gridMove, isPinned, shownItems } from "../src/views/collection/collectionRules";
import { desktopMatches, menuSides, shortenSecondary, typesIntoSearch } from "../src/views/collection/search";
import { readPayload, takesStored } from "../src/views/collection/collectionPayload";

const item = (id: string, name: string, ext = "", path = `C:\\Users\\user\\Desktop\\${name}`): DesktopItem => ({ id, name, ext, path, kind: "file", category: "docs", icon: null });
const fence = (id: string, title: string, items: string[]) => ({ id, title, items }) as unknown as Fence;

const items = new Map(
  [item("a", "Alpha.exe", "exe"), item("b", "Beta.txt", "txt"), item("c", "Gamma", "", "C:\\Games\\Gamma"), item("d", "Delta.txt", "txt")].map((i) => [i.id, i]),
);

describe("collection groups", () => {
  it("lists an item once, in the first fence that holds it, then the rest as 未归类", () => {
    const groups = collectionGroups([fence("f1", "Apps", ["a", "gone", "b"]), fence("f2", "Docs", ["b"]), fence("f3", "Games", ["c"])], items);
    expect(groups.map((g) => [g.id, g.title, g.items.map((i) => i.id)])).toEqual([
      ["f1", "Apps", ["a", "b"]],
      ["f3", "Games", ["c"]],
      ["loose", "未归类", ["d"]],
    ]);
  });

  it("shows a chip's items or matches a query literally by name, extension or path", () => {
    const groups = collectionGroups([fence("f1", "Apps", ["a", "b"]), fence("f3", "Games", ["c"])], items);
    const ids = (chip: string, query: string) =>
      (query.trim() === "" ? shownItems(groups, chip) : desktopMatches(shownItems(groups, "all"), query)).map((i) => i.id);
    expect(ids("all", "  ")).toEqual(["a", "b", "c", "d"]);
    expect(ids("f3", "")).toEqual(["c"]);
    expect(ids("gone", "")).toEqual([]);
    expect(ids("f3", "EXE")).toEqual(["a"]);
    expect(ids("all", "c:\\games")).toEqual(["c"]);
    expect(ids("all", ".*")).toEqual([]);
    expect(ids("all", "TXT")).toEqual(["b", "d"]);
  });
});

describe("collection details", () => {
  it("counts an item pinned only by a pin without arguments to its path", () => {
    const alpha = items.get("a")!;
    expect(isPinned(alpha, [{ target: alpha.path.toUpperCase(), args: "" }])).toBe(true);
    expect(isPinned(alpha, [{ target: alpha.path, args: "--x" }])).toBe(false);
  });

  it("shortens long paths without splitting a surrogate pair", () => {
    const long = `C:\\${"😀".repeat(30)}\\${"x".repeat(40)}`;
    const short = shortenSecondary(long);
    expect(Array.from(short)).toHaveLength(63);
    expect(short).not.toMatch(/[\uD800-\uDBFF](?![\uDC00-\uDFFF])/);
    expect(shortenSecondary("C:\\short")).toBe("C:\\short");
  });

  it.each([
    [100, 300, 900, 800, { h: "right", v: "down" }],
    [700, 700, 900, 800, { h: "left", v: "up" }],
    [100, 250, 900, 420, { h: "right", v: "up" }],
    [100, 100, 900, 300, { h: "right", v: "down" }],
  ])("places an item menu at (%i, %i) in %ix%i", (x, y, w, h, place) => {
    expect(menuSides(x, y, w, h, 260)).toEqual(place);
  });

  it("moves through the grid and leaves it upwards for the search field", () => {
    expect(gridMove("ArrowRight", 9, 10, 4)).toBe(9);
    expect(gridMove("ArrowDown", 5, 10, 4)).toBe(9);
    expect(gridMove("ArrowUp", 3, 10, 4)).toBe("search");
    expect(gridMove("ArrowUp", 6, 10, 4)).toBe(2);
    expect(gridMove("End", 0, 10, 4)).toBe(9);
    expect(gridMove("x", 0, 10, 4)).toBeNull();
  });

  it("types printable keys into the search, but not shortcuts or composition", () => {
    const key = (k: string, extra = {}) => ({ key: k, ctrlKey: false, altKey: false, metaKey: false, isComposing: false, ...extra });
    expect(typesIntoSearch(key("a"))).toBe(true);
    expect(typesIntoSearch(key("中"))).toBe(true);
    expect(typesIntoSearch(key("a", { ctrlKey: true }))).toBe(false);
    expect(typesIntoSearch(key("a", { isComposing: true }))).toBe(false);
    expect(typesIntoSearch(key("Enter"))).toBe(false);
    expect(typesIntoSearch(key(" "))).toBe(false);
  });

  it("ignores an older stored payload and unreadable ones", () => {
    const payload = (seq: number) => readPayload({ seq, x: 0, y: 0, w: 800, h: 500 });
    expect(takesStored(payload(3), payload(2))).toBe(false);
    expect(takesStored(payload(3), payload(3))).toBe(true);
    expect(takesStored(null, payload(1))).toBe(true);
    expect(readPayload({ seq: "1", x: 0, y: 0, w: 1, h: 1 })).toBeNull();
    expect(readPayload({ seq: 1, x: 0, y: 0, w: 1, h: 1 })?.bridge).toBe(14);
  });
});
