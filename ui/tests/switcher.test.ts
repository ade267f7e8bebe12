import { describe, expect, it } from "vitest";
import { buildGroups, barPlace, buttonLabel, keepOrder, menuPlace, tooltipText } from "../src/views/running/groups";
import type { RunningWindow } from "../src/views/running/runningWindow";
import { runningWindows } from "../src/views/running/runningWindow";
import { contrastRatio, parseColour, worstContrast } from "../src/shell/contrast";
import {
  firstSelection,
  moveSelection,
  panelColours,
  plateOpacity,
  selectionRing,
  switcherGrid,
  wrap,
  type MoveKey,
} from "../src/views/switcher/grid";
import { asSwitcherPayload } from "../src/views/switcher/payload";

function win(hwnd: string, appId: string, extra: Partial<RunningWindow> = {}): RunningWindow {
  return {
    hwnd,
    pid: 1,
    title: `title ${hwnd}`,
    appId,
    appName: `app ${appId}`,
    exe: "",
    icon: null,
    minimized: false,
    foreground: false,
    ...extra,
  };
}

describe("switcher grid", () => {
  it.each([
    // page, count, icon → columns, rows, card size, panel and its place
    { w: 1920, h: 1079, n: 7, icon: undefined, cols: 7, rows: 1, cardW: 169, cardH: 148, panelW: 1303, panelH: 196 },
    { w: 800, h: 600, n: 7, icon: 52, cols: 3, rows: 3, cardW: 169, cardH: 148, panelW: 579, panelH: 356 },
    { w: 1920, h: 1079, n: 0, icon: 52, cols: 1, rows: 1, cardW: 169, cardH: 148, panelW: 217, panelH: 196 },
    { w: 100, h: 100, n: 5, icon: 80, cols: 1, rows: 5, cardW: 236, cardH: 176, panelW: 284, panelH: 224 },
  ])("$w x $h with $n cards", ({ w, h, n, icon, cols, rows, cardW, cardH, panelW, panelH }) => {
    const grid = switcherGrid(w, h, n, icon);
    expect([grid.columns, grid.rows, grid.cardW, grid.cardH, grid.panelW, grid.panelH]).toEqual([
      cols,
      rows,
      cardW,
      cardH,
      panelW,
      panelH,
    ]);
    expect(grid.left).toBe(Math.round((w - panelW) / 2));
    expect(grid.top).toBe(Math.round((h - panelH) / 2));
  });

  it.each<[number, MoveKey, number]>([
    // 7 cards in 3 columns: rows of 3, 3, 1
    [5, "down", 2],
    [1, "up", 6],
    [0, "up", 6],
    [2, "up", 6],
    [6, "down", 0],
    [3, "down", 6],
    [0, "prev", 6],
    [6, "next", 0],
    [4, "left", 3],
    [4, "right", 5],
  ])("from %i, %s goes to %i", (from, key, to) => {
    expect(moveSelection(from, key, 7, 3)).toBe(to);
  });

  it("starts behind the front window, or at the end, moved by the buffered steps, never negative", () => {
    expect(firstSelection(5, false, 0)).toBe(1);
    expect(firstSelection(5, true, 0)).toBe(4);
    expect(firstSelection(5, false, -7)).toBe(4);
    expect(firstSelection(5, true, 2 ** 31)).toBe(wrap(4 + 2 ** 31, 5));
    expect(firstSelection(1, false, 3)).toBe(0);
    expect(firstSelection(0, true, -1)).toBe(0);
  });

  it("takes only payloads of the right shape", () => {
    const good = { seq: 3, monitor: "m", material: "liquid", backdrop: null, reverse: false, sticky: true, moves: -2 };
    expect(asSwitcherPayload(good)).toEqual(good);
    expect(asSwitcherPayload({ ...good, moves: "2" })).toBeNull();
    expect(asSwitcherPayload({ ...good, backdrop: 4 })).toBeNull();
    expect(asSwitcherPayload(null)).toBeNull();
  });
});

describe("running apps", () => {
  it("keeps the order of applications across refreshes and adds new ones at the end", () => {
    const first = [win("1", "b"), win("2", "a"), win("3", "b")];
    const order = keepOrder([], first);
    expect(order).toEqual(["b", "a"]);
    // The z-order changed, "a" is gone and "c" started.
    expect(keepOrder(order, [win("5", "c"), win("3", "b")])).toEqual(["b", "c"]);
  });

  it("groups windows by application", () => {
    const list = [
      win("1", "notes", { appName: "", title: "draft", minimized: true }),
      win("2", "mail", { icon: "m.png", foreground: true }),
      win("3", "notes", { icon: "n.png" }),
    ];
    const [mail, notes] = buildGroups(list, ["mail", "notes"]);
    expect(notes).toMatchObject({ name: "draft", icon: "n.png", foreground: false, minimized: false });
    expect(notes?.windows.map((w) => w.hwnd)).toEqual(["1", "3"]);
    expect(mail).toMatchObject({ foreground: true, minimized: false });
    expect(buttonLabel(notes!)).toBe("draft，2 个窗口");
    expect(buttonLabel(mail!)).toBe("app mail，当前前台");
    expect(tooltipText(notes!)).toBe("draft（2 个窗口）");
    const [alone] = buildGroups([win("9", "x", { appName: "X", title: "doc", minimized: true })], ["x"]);
    expect(buttonLabel(alone!)).toBe("X，已最小化");
    expect(tooltipText(alone!)).toBe("X · doc（已最小化）");
  });

  it("places the bar on the work area and opens menus where they fit", () => {
    expect(barPlace([0, 0, 1920, 1032], 0, 3)).toEqual({ left: 12, top: 439, height: 154 });
    expect(barPlace([0, 0, 1920, 300], 120, 30)).toEqual({ left: 12, top: 121, height: 58 });
    expect(barPlace([100, 20, 800, 600], 0, 0)).toEqual({ left: 112, top: 291, height: 58 });
    expect(menuPlace(12, 300, 1000, 3)).toEqual({ x: 78, y: 282, v: "down" });
    expect(menuPlace(12, 900, 1000, 3)).toEqual({ x: 78, y: 918, v: "up" });
  });

  it("drops records of another shape", () => {
    expect(runningWindows([win("1", "a"), { hwnd: 4 }, null, "x"]).map((w) => w.hwnd)).toEqual(["1"]);
  });
});

describe("colour contrast", () => {
  it("reads the colour forms pages and styles use", () => {
    const cases: [string, ReturnType<typeof parseColour>][] = [
      ["#fff", { r: 255, g: 255, b: 255, a: 1 }],
      ["#1d2029", { r: 29, g: 32, b: 41, a: 1 }],
      ["#00000080", { r: 0, g: 0, b: 0, a: 128 / 255 }],
      ["rgba(20, 20, 20, 0.985)", { r: 20, g: 20, b: 20, a: 0.985 }],
      ["rgb(10 20 30 / 50%)", { r: 10, g: 20, b: 30, a: 0.5 }],
      ["red", null],
      ["#12", null],
      ["rgb(1, 2)", null],
    ];
    for (const [text, colour] of cases) expect(parseColour(text), text).toEqual(colour);
  });

  it("measures as WCAG does, a translucent surface at its worst backdrop", () => {
    const c = (text: string) => parseColour(text)!;
    expect(contrastRatio(c("#000"), c("#fff"))).toBeCloseTo(21, 5);
    expect(contrastRatio(c("#f9f9fc"), c("#f7f8fc"))).toBeLessThan(1.1);
    expect(worstContrast(c("#fff"), c("#000"))).toBeCloseTo(21, 5);
    // Half-clear black: white text on it over a white backdrop is the worst case.
    expect(worstContrast(c("#fff"), c("rgba(0,0,0,0.5)"))).toBeCloseTo(contrastRatio(c("#fff"), c("#808080")), 1);
    expect(worstContrast(c("#808080"), c("rgba(0,0,0,0.1)"))).toBe(1);
  });
});

describe("the switcher's selection ring", () => {
  const cases = [
    { accent: "#ffffff", color: "light", material: "solid", ring: "#1c2333" },
    { accent: "#ffffff", color: "light", material: "liquid", ring: "#1c2333" },
    { accent: "#ffffff", color: "dark", material: "solid", ring: "#ffffff" },
    { accent: "#ffffff", color: "dark", material: "liquid", ring: "#ffffff" },
    { accent: "#1e5bd6", color: "light", material: "solid", ring: "#1e5bd6" },
    { accent: "#1e5bd6", color: "dark", material: "solid", ring: "#eef1f8" },
    { accent: "not a colour", color: "dark", material: "solid", ring: "#eef1f8" },
  ];
  it.each(cases)("$accent on $color $material is $ring", ({ accent, color, material, ring }) => {
    const panel = panelColours(color)!;
    const chosen = selectionRing(accent, panel, plateOpacity(material));
    expect(chosen).toBe(ring);
    const surface = parseColour(panel.background)!;
    expect(worstContrast(parseColour(chosen)!, { ...surface, a: plateOpacity(material) })).toBeGreaterThanOrEqual(3);
  });
});
