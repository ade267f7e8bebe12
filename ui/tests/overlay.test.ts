import { describe, expect, it } from "vitest";
import { createLifting } from "../src/shell/lift";
import { createRegionClient, hitRect, parseHitPad } from "../src/shell/region";
import type { DesktopItem, Fence, RegionRect } from "../src/shell/records";
import { belongsHere, dockMonitor, landingElsewhere, overlayMonitor, screenToWindow, wallpaperPlace } from "../src/views/overlay/desk";
import { applyDrop, fenceUnder, insertionPoint } from "../src/views/overlay/drop";
import { menuPlace, promptPlace, stylePanelPlace } from "../src/views/overlay/menuPlace";
import { menuMaxHeight } from "../src/components/popMenu";
import { createShowSequence } from "../src/views/overlay/showSequence";
import { clearPlace, noticeArea, noticePlace } from "../src/views/overlay/noticePlace";
import { snapFence } from "../src/views/overlay/snap";
import { lower, raise, stackLevels } from "../src/views/overlay/stacking";
import {
  badgeText,
  itemClass,
  labelPieces,
  renameSelection,
  resized,
  safeColour,
  presentItems,
  shownItems,
  sortedByName,
} from "../src/views/fence/fenceRules";
import { monitor } from "./monitorFixture";
import { settingsWith } from "./settingsFixture";

describe("hit areas", () => {
  it("turns a box into a device-pixel shape with 2 px of slack and its margins", () => {
    expect(hitRect({ left: 10, top: 20, width: 100, height: 40 }, 12, parseHitPad("4"), false, 1.5)).toEqual({
      x: 6,
      y: 21,
      w: 168,
      h: 78,
      r: 24,
      ellipse: false,
    });
    expect(hitRect({ left: 0, top: 0, width: 10, height: 10 }, 5, [0, 0, 0, 0], true, 0)).toEqual({
      x: -2,
      y: -2,
      w: 14,
      h: 14,
      r: 0,
      ellipse: true,
    });
  });

  it.each([
    ["8 14 16 14", [8, 14, 16, 14]],
    ["6", [6, 6, 6, 6]],
    ["4 10", [4, 10, 4, 10]],
    ["1 2 3", [1, 2, 3, 2]],
    ["18,30,42,30", [18, 30, 42, 30]],
    ["wide", [0, 0, 0, 0]],
    ["4 x", [0, 0, 0, 0]],
    ["", [0, 0, 0, 0]],
    [undefined, [0, 0, 0, 0]],
  ])("pad %j reads as %j", (text, pad) => expect(parseHitPad(text)).toEqual(pad));
});

function regionHarness() {
  const sent: (RegionRect[] | null)[] = [];
  const frames: (() => void)[] = [];
  const timers: { fn: () => void; ms: number }[] = [];
  let shapes: RegionRect[] = [{ x: 0, y: 0, w: 10, h: 10, r: 0, ellipse: false }];
  const client = createRegionClient({
    collect: () => shapes,
    setRegion: async (rects) => void sent.push(rects),
    frame: (callback) => void frames.push(callback),
    setTimer: (fn, ms) => timers.push({ fn, ms }) - 1,
    clearTimer: (handle) => {
      if (typeof handle === "number" && timers[handle]) timers[handle]!.fn = () => {};
    },
    setLiftedClass: () => {},
  });
  const flushFrames = async () => {
    for (const frame of frames.splice(0)) frame();
    await client.flushRegion();
  };
  return { client, sent, frames, timers, flushFrames, setShapes: (next: RegionRect[]) => (shapes = next) };
}

describe("the region client", () => {
  it("sends an unchanged region once, but a settle sends it again after its delay", async () => {
    const { client, sent, timers, flushFrames } = regionHarness();
    await client.sendRegion();
    await client.sendRegion();
    expect(sent).toHaveLength(1);
    client.settleRegion();
    await flushFrames();
    expect(sent).toHaveLength(1);
    expect(timers.at(-1)!.ms).toBe(320);
    timers.at(-1)!.fn();
    await client.flushRegion();
    expect(sent).toHaveLength(2);
  });

  it("asks for at most one frame at a time", () => {
    const { client, frames } = regionHarness();
    client.scheduleRegion();
    client.scheduleRegion();
    expect(frames).toHaveLength(1);
  });

  it("takes the whole window while held, and settles when the last hold goes", async () => {
    const { client, sent, timers, flushFrames } = regionHarness();
    const first = client.holdFullHit();
    const second = client.holdFullHit();
    await client.flushRegion();
    expect(sent).toEqual([null]);
    first();
    first();
    expect(timers).toHaveLength(0);
    second();
    await flushFrames();
    expect(sent.at(-1)).toEqual([{ x: 0, y: 0, w: 10, h: 10, r: 0, ellipse: false }]);
    expect(client.held).toBe(false);
  });
});

describe("lifting", () => {
  function liftHarness(covered: () => Promise<boolean>) {
    const calls: string[] = [];
    const deciding: boolean[] = [];
    const frames: (() => void)[] = [];
    const lifting = createLifting({
      covered,
      raise: async (on) => void calls.push(`raise ${on}`),
      setDeskLifted: (on) => calls.push(`lifted ${on}`),
      setDeciding: (on) => void deciding.push(on),
      scheduleRegion: () => calls.push("schedule"),
      flushRegion: async () => void calls.push("flush"),
      frame: (callback) => void frames.push(callback),
    });
    const runFrames = async () => {
      for (let i = 0; i < 6; i++) {
        for (const frame of frames.splice(0)) frame();
        await new Promise((resolve) => setTimeout(resolve, 0));
      }
    };
    return { lifting, calls, deciding, runFrames };
  }
  const popup = { getBoundingClientRect: () => ({ x: 10, y: 10, width: 200, height: 100 }) } as unknown as Element;

  it("raises over a covered pop-up and lowers when the last one closes", async () => {
    const { lifting, calls, runFrames } = liftHarness(async () => true);
    const remove = lifting.registerLifter(() => popup);
    await runFrames();
    expect(calls).toEqual(["lifted true", "flush", "raise true"]);
    remove();
    await lifting.updateLift();
    expect(calls.slice(3)).toEqual(["lifted false", "schedule", "raise false"]);
  });

  it("says a decision is under way from the registration until the raise has answered, once for overlapping ones", async () => {
    let answer = (_: boolean) => {};
    const { lifting, calls, deciding, runFrames } = liftHarness(() => new Promise((resolve) => (answer = resolve)));
    lifting.registerLifter(() => popup);
    lifting.registerLifterWhen(() => true, () => popup);
    expect(deciding).toEqual([true]);
    await runFrames();
    expect(deciding).toEqual([true]);
    answer(true);
    await runFrames();
    expect(calls.at(-1)).toBe("raise true");
    expect(deciding).toEqual([true, false]);
  });

  it("treats a failing covered test as not covered", async () => {
    const { lifting, calls, runFrames } = liftHarness(() => Promise.reject("Command overlay_covered not found"));
    lifting.registerLifter(() => popup);
    await runFrames();
    expect(calls).toEqual([]);
    expect(lifting.lifted).toBe(false);
  });
});

describe("what an overlay shows", () => {
  const monitors = [monitor("\\\\.\\DISPLAY1", "overlay-0", true), monitor("\\\\.\\DISPLAY2", "overlay-1", false, { x: 1920 })];

  it.each([
    ["\\\\.\\DISPLAY1", "overlay-0", true],
    ["\\\\.\\DISPLAY1", "overlay-1", false],
    ["\\\\.\\DISPLAY9", "overlay-0", true],
    ["\\\\.\\DISPLAY9", "overlay-1", false],
    ["\\\\.\\DISPLAY2", "overlay-1", true],
  ])("a fence on %s shows on %s: %s", (name, label, shown) => {
    expect(belongsHere(name, overlayMonitor(monitors, label), monitors)).toBe(shown);
  });

  it("hosts the dock on the named monitor, else the primary, else the first", () => {
    expect(dockMonitor(monitors, settingsWith({ dockMonitor: "\\\\.\\DISPLAY2" }))?.label).toBe("overlay-1");
    expect(dockMonitor(monitors, settingsWith({ dockMonitor: "gone" }))?.label).toBe("overlay-0");
    expect(dockMonitor([monitors[1]!], settingsWith())?.label).toBe("overlay-1");
    expect(overlayMonitor(monitors, "overlay-7")?.label).toBe("overlay-0");
  });

  const url = (path: string) => `url:${path}`;
  it.each([
    ["fill", 1000, 500, { x: -120, y: 0, w: 2160, h: 1080, repeat: false }],
    ["fit", 1000, 500, { x: 0, y: 60, w: 1920, h: 960, repeat: false }],
    ["center", 1000, 500, { x: 460, y: 290, w: 1000, h: 500, repeat: false }],
    ["tile", 1000, 500, { x: 0, y: 0, w: 1000, h: 500, repeat: true }],
    ["stretch", 1000, 500, { x: 0, y: 0, w: 1920, h: 1080, repeat: false }],
  ])("wallpaper style %s lies where Windows draws it", (style, width, height, place) => {
    const placed = wallpaperPlace({ path: "C:\\w.png", width, height, style, color: "#000" }, monitor("a", "overlay-0", true), url);
    expect(placed).toEqual({ url: "url:C:\\w.png", color: "#000", ...place });
  });

  it("a picture of size 0 or a broken scale counts as none", () => {
    const plain = { url: null, x: 0, y: 0, w: 1920, h: 1080, repeat: false, color: "#123" };
    expect(wallpaperPlace({ path: "C:\\w.png", width: 0, height: 0, style: "fill", color: "#123" }, monitor("a", "o", true), url)).toEqual(plain);
    expect(wallpaperPlace({ path: null, width: 10, height: 10, style: "fill", color: "#123" }, monitor("a", "o", true, { scale: -1 }), url)).toEqual(plain);
    expect(wallpaperPlace({ path: null, width: 10, height: 10, style: "fill", color: "#123" }, monitor("a", "o", true, { scale: Number.NaN }), url)).toEqual(plain);
    expect(wallpaperPlace(null, monitor("a", "o", true), url)).toBeNull();
    expect(screenToWindow([5000, -500], { x: 0, y: 0, scale: 0 }, 1920, 1080)).toEqual([2000, -80]);
  });
});

describe("a box dragged onto another monitor", () => {
  // The second monitor: 1600 by 900 physical pixels at 125 %, to the right of the first.
  const second = monitor("\\\\.\\DISPLAY2", "overlay-1", false, { x: 1920, w: 1600, h: 900, scale: 1.25, work: [0, 0, 1280, 720] });
  const first = monitor("\\\\.\\DISPLAY1", "overlay-0", true);
  it.each([
    // own monitor's scale, pointer on this page, box size, where it lands
    [1, [1000, 500], [300, 200], null],
    [1, [5000, 100], [300, 200], null],
    [1, [2000, 100], [300, 200], { label: "overlay-1", x: 44, y: 70 }],
    [1, [3400, 880], [300, 200], { label: "overlay-1", x: 980, y: 520 }],
    [1, [2000, 100], [2000, 1000], { label: "overlay-1", x: 0, y: 0 }],
    [0, [2000, 100], [300, 200], { label: "overlay-1", x: 44, y: 70 }],
  ] as const)("scale %d, pointer %j, box %j: %j", (scale, [x, y], [w, h], landed) => {
    const away = landingElsewhere({ ...first, scale }, [first, second], { x, y }, { x: 20, y: 10 }, { w, h });
    expect(away && { label: away.monitor.label, x: away.x, y: away.y }).toEqual(landed);
  });
});

describe("snapping a moved fence", () => {
  const work: [number, number, number, number] = [0, 0, 1280, 688];
  const others = [{ x: 400, y: 100, w: 300, h: 200 }];
  it.each([
    [{ x: 15, y: 15 }, { x: 12, y: 12 }],
    [{ x: 25, y: 30 }, { x: 25, y: 30 }],
    [{ x: 708, y: 95 }, { x: 712, y: 100 }],
    [{ x: 395, y: 305 }, { x: 400, y: 312 }],
    [{ x: 960, y: 470 }, { x: 968, y: 476 }],
    [{ x: -50, y: 900 }, { x: 0, y: 682 }],
  ])("%j snaps to %j", (at, snapped) => {
    expect(snapFence({ ...at, w: 300, h: 200 }, work, others, 1280, 720)).toEqual(snapped);
  });

  it("never inverts: a fence wider than the window stays at 0, a window under 38 px keeps the top at 0", () => {
    expect(snapFence({ x: 100, y: 5, w: 2000, h: 200 }, work, [], 1280, 30)).toEqual({ x: 0, y: 0 });
  });
});

describe("dropping an item", () => {
  const tiles = [
    { id: "a", left: 0, top: 0, right: 80, bottom: 80 },
    { id: "b", left: 80, top: 0, right: 160, bottom: 80 },
    { id: "c", left: 0, top: 80, right: 80, bottom: 160 },
  ];
  it.each([
    [10, 40, "a", "b"],
    [10, 40, "x", "a"],
    [60, 40, "a", "b"],
    [100, 40, "x", "b"],
    [150, 40, "x", "c"],
    [100, 120, "x", ""],
    [10, 120, "c", ""],
    [10, 120, "x", "c"],
  ])("at (%i, %i) dragging %s lands before %j", (x, y, dragged, before) => {
    expect(insertionPoint(tiles, dragged, x, y)).toBe(before);
  });

  it("moves the item out of every fence into the target before the point, or at the end", () => {
    const fences = [{ id: "f1", items: ["a", "b"] }, { id: "f2", items: ["c", "d"] }] as Fence[];
    expect(applyDrop(fences, "a", "f2", "d")).toBe(1);
    expect(fences.map((f) => f.items)).toEqual([["b"], ["c", "a", "d"]]);
    expect(applyDrop(fences, "b", "f2", "gone")).toBe(3);
    expect(applyDrop(fences, "c", "nowhere", "")).toBeNull();
    expect(fences.map((f) => f.items)).toEqual([[], ["c", "a", "d", "b"]]);
  });
});

describe("dropping an item on another monitor", () => {
  const monitors = [monitor("\\\\.\\DISPLAY1", "overlay-0", true), monitor("\\\\.\\DISPLAY2", "overlay-1", false, { x: 1920 })];
  const box = (id: string, onMonitor: string, extra: Partial<Fence> = {}) =>
    ({ id, monitor: onMonitor, x: 100, y: 100, w: 300, h: 200, hidden: false, collapsed: false, items: [], ...extra }) as unknown as Fence;
  const fences = [
    box("hidden", "\\\\.\\DISPLAY2", { hidden: true }),
    box("collapsed", "\\\\.\\DISPLAY2", { collapsed: true }),
    box("first", "\\\\.\\DISPLAY2"),
    box("second", "\\\\.\\DISPLAY2"),
    box("gone-monitor", "\\\\.\\DISPLAY9", { x: 600 }),
  ];
  it.each([
    // target monitor, point, fences shown, the fence it lands in
    [1, [150, 150], true, "first"],
    [1, [99, 150], true, null],
    [1, [400, 300], true, null],
    [1, [650, 150], true, null],
    [0, [650, 150], true, "gone-monitor"],
    [1, [150, 150], false, null],
  ] as const)("on monitor %i at %j (shown: %s) it lands in %j", (index, [x, y], visible, landed) => {
    expect(fenceUnder(fences, visible, monitors[index]!, monitors, x, y)?.id ?? null).toBe(landed);
  });
});

describe("placing menus and prompts", () => {
  it.each([
    [100, 100, 1080, "right", "down"],
    [1700, 100, 1080, "left", "down"],
    [100, 900, 1080, "right", "up"],
    [100, 300, 1080, "right", "down"],
    // 1024 by 768 with the dock's band from 640: an item's menu ran under the dock.
    [100, 420, 640, "right", "up"],
  ])("a menu at (%i, %i) above %i opens %s and %s", (x, y, bottom, h, v) => {
    expect(menuPlace(x, y, 1920, bottom)).toEqual({ h, v });
  });
  it("ends a menu that opens downwards above the dock's band", () => {
    expect(menuMaxHeight("down", 300, 640)).toBe(332);
    expect(menuMaxHeight("up", 300, 640)).toBe(292);
  });
  it("keeps the rename prompt inside the window", () => {
    expect(promptPlace(10, 10, 1920, 1080)).toEqual({ left: 8, top: 18 });
    expect(promptPlace(1910, 1075, 1920, 1080)).toEqual({ left: 1632, top: 970 });
  });
  it.each([
    [100, 100, 1920, 1080, { left: 100, top: 100 }],
    [1800, 900, 1920, 1080, { left: 1630, top: 520 }],
    [50, 50, 200, 300, { left: 0, top: 8 }], // a window smaller than the panel keeps it at its corner
  ])("the style panel opened at (%i, %i) in %i by %i sits at %j", (x, y, w, h, place) => {
    expect(stylePanelPlace(x, y, w, h)).toEqual(place);
  });
});

describe("fence rules", () => {
  const item = (id: string, name: string, ext: string): DesktopItem => ({ id, path: id, name, ext, kind: "file", category: "docs", icon: null });
  const items = new Map([
    ["1", item("1", "Foo bar", "txt")],
    ["2", item("2", "Editor", "lnk")],
    ["3", item("3", "FOOD", "lnk")],
    ["4", item("4", "阿里", "txt")],
  ]);
  it.each([
    ["", ["1", "2", "3", "4"]],
    ["lnk", ["2", "3"]],
    ["foo", ["1", "3"]],
    ["  FOO ", ["1", "3"]],
    ["zzz", []],
  ])("search %j shows %j", (text, ids) => {
    expect(shownItems(presentItems({ items: ["1", "gone", "2", "3", "4"] }, items), text).map((i) => i.id)).toEqual(ids);
  });

  it("sorts by name with the Chinese collation (阿 reads as a), missing items first", () => {
    expect(sortedByName(["2", "gone", "1", "4"], items)).toEqual(["gone", "4", "2", "1"]);
    expect(badgeText(2, 5, true)).toBe("2/5");
    expect(badgeText(2, 5, false)).toBe("5");
  });

  it.each([
    ["Readme.txt", [0, 6]],
    ["Foo", [0, 3]],
    [".gitignore", [0, 10]],
    ["a.b.c", [0, 3]],
  ])("renaming %j selects %j", (name, range) => expect(renameSelection(name)).toEqual(range));

  it.each([
    ["Budget.xlsx", ["Budget.", "xlsx"]],
    ["Downloads archive", ["Downloads archive"]],
    ["Screenshot_2024-06-12.png", ["Screenshot_", "2024-", "06-", "12.", "png"]],
    ["Report - final.docx", ["Report - final.", "docx"]],
    ["..hidden", ["..", "hidden"]],
    ["x.", ["x."]],
    ["第三季度报告.docx", ["第三季度报告.", "docx"]],
  ])("a label of %j may break between %j", (name, pieces) => expect(labelPieces(name)).toEqual(pieces));

  it("resizes within the minimum and the window", () => {
    const start = { x: 100, y: 100, w: 300, h: 200 };
    expect(resized(start, -500, -500, { right: true, bottom: true }, 1920, 1080)).toEqual({ w: 180, h: 110 });
    expect(resized(start, 5000, 5000, { right: true, bottom: false }, 1920, 1080)).toEqual({ w: 1820, h: 200 });
  });

  it.each([
    ["rgba(40,70,160,.55)", "rgba(40,70,160,.55)"],
    ["#1c2333aa", "#1c2333aa"],
    ["red", "red"],
    ["red;background:url(x)", undefined],
    ["url(javascript:alert(1))", undefined],
    ["", undefined],
  ])("colour %j is drawn as %j", (value, drawn) => expect(safeColour(value)).toBe(drawn));

  const marks = { selected: "a", dragged: "a", launching: "b", dropBefore: "c" };
  it.each([
    ["a", "item selected dragged"],
    ["b", "item launching"],
    ["c", "item drop-before"],
    ["d", "item"],
  ])("item %j is drawn with %j", (id, classes) => expect(itemClass(id, marks)).toBe(classes));
  it("marks nothing when no item holds a mark", () =>
    expect(itemClass("a", { selected: null, dragged: null, launching: null, dropBefore: null })).toBe("item"));
});

describe("showing and hiding the fences", () => {
  // Each animation ends when the test says; `runs` lists the ones started, "show" or "hide".
  function animations() {
    const runs: string[] = [];
    const ends: (() => void)[] = [];
    const request = createShowSequence((visible) => {
      runs.push(visible ? "show" : "hide");
      return new Promise<void>((resolve) => ends.push(resolve));
    });
    const end = async () => {
      ends.shift()!();
      await new Promise((resolve) => setTimeout(resolve));
    };
    return { runs, request, end, running: () => ends.length };
  }

  // Fault guarded: a toggle during the hide animation was dropped, leaving the fences hidden while visible.
  it.each([
    { toggles: [false, true], runs: ["show", "hide", "show"] },
    { toggles: [false, true, false], runs: ["show", "hide"] },
    { toggles: [false, true, false, true], runs: ["show", "hide", "show"] },
    { toggles: [true], runs: ["show"] },
  ])("once shown, quick toggles $toggles run $runs", async ({ toggles, runs: expected }) => {
    const { runs, request, end, running } = animations();
    void request(true);
    await end();
    for (const visible of toggles) void request(visible);
    while (running() > 0) await end();
    expect(runs).toEqual(expected);
  });

  it("runs one animation at a time", async () => {
    const { runs, request, end, running } = animations();
    void request(true);
    void request(false);
    expect(runs).toEqual(["show"]);
    expect(running()).toBe(1);
    await end();
    expect(runs).toEqual(["show", "hide"]);
  });
});

describe("where notices and toasts stand", () => {
  const area = noticeArea([0, 0, 1920, 1032]);
  const fence = (x: number, y: number, h = 300) => ({ x, y, w: 300, h });
  const column = { w: 560, h: 60 };
  const centre = (1920 - 560) / 2;
  // The notices' column wants the top centre (680, 12).
  it.each([
    ["no fence", [], { x: centre, y: 12 }],
    ["fences beside the column only", [fence(16, 16), fence(1500, 16)], { x: centre, y: 12 }],
    // Regression: the damaged configuration's notice stood just under 文档's title bar, over all its items.
    ["a fence in the way: beside it, not under its title", [fence(700, 16)], { x: 700 + 300 + 8, y: 12 }],
    ["a fence in the way on the right: beside it on the left", [fence(1000, 16)], { x: 1000 - 8 - 560, y: 12 }],
    ["fences across the top: under them, in the middle", [fence(16, 16), fence(400, 16), fence(800, 16), fence(1200, 16), fence(1600, 16)], { x: centre, y: 16 + 300 + 8 }],
    ["a fence lower down leaves the top free", [fence(700, 300)], { x: centre, y: 12 }],
  ] as const)("with %s, the notices stand at %o", (_, fences, spot) => {
    expect(noticePlace(area, fences, 38, column.w, column.h)).toEqual(spot);
  });

  it("where every spot covers some fence, covers no title and the fewest items", () => {
    // Tall fences side by side over the whole width: the column stands under the titles.
    const wall = Array.from({ length: 7 }, (_, i) => fence(i * 300, 16, 1100));
    expect(noticePlace(area, wall, 38, column.w, column.h)).toEqual({ x: centre, y: 16 + 38 + 8 });
    // Regression: under the lowest title in its way, over the items of a fence; the column stands over the short
    // fence's blank end, below its items, rather than over the tall one's.
    const crowded = noticeArea([0, 0, 1000, 500]);
    const short = [fence(12, 12, 300), { x: 320, y: 12, w: 668, h: 476 }];
    expect(noticePlace(crowded, short, 38, 400, 100)).toEqual({ x: 12, y: 12 + 300 + 8 });
  });

  it.each([
    ["nothing in the way: where it wants to be", [], { x: 700, y: 900 }],
    // Regression: toasts over the dock lay over the labels of the fences along the bottom.
    ["a bottom fence under it: beside it along the bottom", [fence(600, 700, 280)], { x: 600 + 300 + 8, y: 900 }],
    ["bottom fences side by side under it: just above them", [fence(300, 700, 280), fence(620, 700, 280), fence(940, 700, 280)], { x: 700, y: 700 - 8 - 60 }],
    ["fences across the bottom: in the gap between two", [fence(300, 640, 340), fence(1240, 640, 340)], { x: 700, y: 900 }],
  ] as const)("a toast with %s stands at %o", (_, fences, spot) => {
    expect(clearPlace(area, fences, 38, { w: 520, h: 60 }, { x: 700, y: 900 })).toEqual(spot);
  });

  it("never leaves its area, with a gap around what it keeps clear of", () => {
    const fences = [fence(100, 100), fence(500, 400), fence(1000, 200, 600)];
    for (let y = 0; y < 1032; y += 97) {
      const spot = clearPlace(area, fences, 38, { w: 400, h: 90 }, { x: 800, y });
      expect(spot.x).toBeGreaterThanOrEqual(area.x);
      expect(spot.y + 90).toBeLessThanOrEqual(area.y + area.h);
      for (const f of fences) {
        const apart = spot.x >= f.x + f.w + 8 || spot.x + 400 <= f.x - 8 || spot.y >= f.y + f.h + 8 || spot.y + 90 <= f.y - 8;
        expect(apart, JSON.stringify({ spot, f })).toBe(true);
      }
    }
  });
});

describe("which fence is drawn in front", () => {
  const shown = ["a", "b", "c", "d"];
  it.each([
    ["nothing raised: every fence in its place", [], [0, 0, 0, 0]],
    ["a click in b", [["raise", "b"]], [0, 1, 0, 0]],
    ["c opened, then a clicked: a in front, c under it", [["raise", "c"], ["raise", "a"]], [2, 0, 1, 0]],
    ["b clicked twice around c: b in front once", [["raise", "b"], ["raise", "c"], ["raise", "b"]], [0, 2, 1, 0]],
    ["c opened, then rolled up again: back in its place", [["raise", "c"], ["lower", "c"]], [0, 0, 0, 0]],
    ["d raised and rolled up, b still over the rest", [["raise", "b"], ["raise", "d"], ["lower", "d"]], [0, 1, 0, 0]],
    ["a fence that went keeps no level", [["raise", "gone"], ["raise", "a"]], [1, 0, 0, 0]],
  ] as const)("%s", (_, steps, levels) => {
    let raised: string[] = [];
    for (const [step, id] of steps) raised = step === "raise" ? raise(raised, id) : lower(raised, id);
    expect(shown.map((id) => stackLevels(shown, raised).get(id))).toEqual(levels);
  });
});
