import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { createHandoff } from "../src/views/dock/collectionHandoff";
import {
  barHitPad,
  clampRange,
  collectionPanel,
  collectionWindow,
  dockReserve,
  dockSizes,
  pinEditorRect,
  spaceButtonWidth,
  type Work,
} from "../src/views/dock/dockGeometry";
import { tileHue, tileLetter } from "../src/views/dock/appIcon";
import { clampDrag, dragTarget, magnify, moved, pinShift } from "../src/views/dock/pinDrag";
import type { Settings } from "../src/shell/records";
import { settingsWith } from "./settingsFixture";

const sizesFor = (settings: Partial<Settings>, work: Work, extra: Partial<Parameters<typeof dockSizes>[0]> = {}) =>
  dockSizes({ settings: settingsWith(settings), work, trayShown: false, reducedEffects: false, pinCount: 3, spaceName: "系统", ...extra });

describe("dock geometry", () => {
  it.each([
    // settings, work, icon, gap, reserve
    [{}, [0, 0, 1280, 688], 48, 10, 88],
    [{ dockIconSize: 72 }, [0, 0, 1000, 800], 72, 10, 112],
    [{ dockIconSize: 72 }, [0, 0, 400, 800], 55, 10, 95],
    [{ dockIconSize: 0 }, [0, 0, 1280, 688], 48, 10, 88],
    [{ dockIconSize: 10 }, [0, 0, 1280, 688], 32, 10, 72],
    [{ dockBottomGap: 300 }, [0, 0, 1280, 900], 48, 160, 238],
    [{ dockBottomGap: 30 }, [0, 0, 1280, 250], 48, 0, 78],
    [{ dockBottomGap: 0 }, [0, 0, 1280, 688], 48, 0, 78],
  ] as [Settings, Work, number, number, number][])("%j on %j: icon %i, gap %i, reserve %i", (settings, work, icon, gap, reserve) => {
    const sizes = sizesFor(settings, work);
    expect([sizes.icon, sizes.gap, sizes.reserve]).toEqual([icon, gap, reserve]);
  });

  // The table the native placement's tests read too: fences the program places keep clear of this same band.
  const sharedReserveCases = JSON.parse(
    readFileSync(new URL("../../tests/scanner/dock_reserve_cases.json", import.meta.url), "utf8"),
  ) as { cases: { settings: Partial<Settings>; work: [number, number]; reserve: number }[] };
  it.each(sharedReserveCases.cases)("keeps the program's reserve for $settings on $work", ({ settings, work, reserve }) => {
    expect(dockReserve(settingsWith(settings), work[0], work[1])).toBe(reserve);
  });

  it("counts the tray band into the bar while the row is shown, and into the reserve while the setting is on", () => {
    const waiting = sizesFor({ dockTray: true }, [0, 0, 1280, 688]);
    const withRow = sizesFor({ dockTray: true }, [0, 0, 1280, 688], { trayShown: true });
    const off = sizesFor({ dockTray: false }, [0, 0, 1280, 688]);
    expect([waiting.height, waiting.reserve]).toEqual([66, 118]);
    expect([withRow.height, withRow.reserve]).toEqual([96, 118]);
    expect([off.height, off.reserve]).toEqual([66, 88]);
  });

  it("turns magnification off when the pins overflow or effects are reduced, keeping the top margin", () => {
    const many = sizesFor({}, [0, 0, 1280, 688], { pinCount: 40 });
    expect(many.overflow).toBe(true);
    expect(many.magnifyActive).toBe(false);
    expect(barHitPad(many, true)).toEqual([Math.ceil(48 * 0.6 + 46), 30, 40, 30]);
    expect(barHitPad(sizesFor({}, [0, 0, 1280, 688]), true)).toEqual([75, 44, 40, 44]);
    expect(barHitPad(sizesFor({}, [0, 0, 1280, 688]), false)).toEqual([16, 30, 40, 30]);
    expect(sizesFor({}, [0, 0, 1280, 688], { reducedEffects: true }).magnify).toBe(1);
  });

  // Fault guarded: under the tray row the magnified icons reached up through it, and a full bar grew past the
  // screen's edges. The resting row is laid out as the page lays it (side margins, the slots 10 apart) and the
  // pointer swept across it.
  it.each([
    // work width, icon size, pins, tray row shown, the full factor kept
    [1920, 48, 5, false, true],
    [1920, 48, 5, true, false],
    [1920, 72, 5, true, false],
    [1920, 48, 27, false, false],
    [1920, 48, 27, true, false],
    [1366, 48, 17, false, false],
    [1366, 32, 3, true, false],
  ])("on a work area %i wide with icons of %i, %i pins and the tray row %s, magnifies only where there is room", (width, iconSize, pins, trayShown, full) => {
    const sizes = sizesFor({ dockIconSize: iconSize }, [0, 0, width, 1000], { trayShown, pinCount: pins });
    expect(sizes.overflow).toBe(false);
    expect(sizes.magnifyActive).toBe(true);
    const s = sizes.icon;
    const slots = [sizes.spaceButton, s, 1, ...Array<number>(pins).fill(s), s, 1, s];
    const centres: number[] = [];
    let rowWidth = 10;
    for (const slot of slots) {
      centres.push(rowWidth + slot / 2);
      rowWidth += slot + 10;
    }
    let widest = 0;
    let tallest = 1;
    for (let x = 0; x <= rowWidth; x += 1) {
      const m = magnify(centres, slots.map((w, i) => i > 0 && w > 1), x, s, sizes.magnify);
      widest = Math.max(widest, m.growth);
      tallest = Math.max(tallest, ...m.scales);
    }
    expect(rowWidth + widest).toBeLessThanOrEqual(width + 0.01);
    if (trayShown) expect((tallest - 1) * s).toBeLessThanOrEqual((sizes.inner - s) / 2 + 1e-9);
    expect(tallest).toBeGreaterThan(1.1);
    if (full) expect(tallest).toBeCloseTo(1.6);
  });

  it.each([
    ["系统", 48, 91],
    ["", 48, 72],
    ["A very long desktop name indeed", 48, 139],
  ])("space button for %j at icon %i is %i wide", (name, icon, width) => {
    expect(spaceButtonWidth(name, icon)).toBe(width);
  });

  it("places the collection panel over the bar and its window inside the work area", () => {
    const work: Work = [0, 0, 1280, 688];
    const sizes = sizesFor({}, work);
    const panel = collectionPanel(work, sizes, { left: 440, top: 612, width: 400 });
    expect(panel).toEqual({ x: 210, y: 38, w: 860, h: 560, bridge: 14, originX: 264 });
    const window = collectionWindow(work, panel, { x: 1920, y: 0, scale: 1.5 });
    expect(window.local).toEqual({ left: 178, top: 14 });
    expect(window.screen).toEqual({ x: 2187, y: 21, w: 1386, h: 897 });
    expect(collectionPanel(work, sizes, { left: 1100, top: 612, width: 400 }).x).toBe(1280 - 16 - 860);
    const small = collectionPanel([0, 0, 300, 200], sizes, { left: 0, top: 124, width: 300 });
    expect(small.w).toBe(268);
    expect(small.h).toBe(140);
  });

  it("never inverts a clamp: a range whose top fell below its bottom keeps the bottom", () => {
    expect(clampRange(50, 0, 100)).toBe(50);
    expect(clampRange(-5, 0, 100)).toBe(0);
    expect(clampRange(50, 10, -20)).toBe(10);
    expect(pinEditorRect([0, 0, 20, 20], 0, null)).toEqual({ x: 12, y: 12, w: 0, h: 0 });
    expect(pinEditorRect([0, 0, 1280, 688], 612, 1270)).toEqual({ x: 1280 - 12 - 360, y: 598 - 316, w: 360, h: 316 });
  });
});

describe("pin dragging and magnification", () => {
  const centres = [40, 98, 156, 214];
  it.each([
    [0, 0, 0],
    [0, 60, 1],
    [0, 29, 0],
    [0, 29.0001, 1],
    [3, -500, 0],
    [1, 1000, 3],
  ])("pin %i moved by %d lands on %i", (from, dx, to) => {
    expect(dragTarget(centres, from, clampDrag(centres, from, dx))).toBe(to);
  });

  it("shifts the pins between source and target by one slot towards the source", () => {
    expect([0, 1, 2, 3].map((i) => pinShift(i, 0, 2, 58))).toEqual([0, -58, -58, 0]);
    expect([0, 1, 2, 3].map((i) => pinShift(i, 3, 1, 58))).toEqual([0, 58, 58, 0]);
    expect(moved(["a", "b", "c", "d"], 0, 2)).toEqual(["b", "c", "a", "d"]);
  });

  it("grows the slots around the pointer and keeps the row centred", () => {
    const m = magnify([0, 58, 116], [true, true, true], 58, 48, 1.6);
    expect(m.scales[1]).toBeCloseTo(1.6);
    expect(m.scales[0]).toBeCloseTo(1 + 0.6 * Math.exp(-1 / 2.2));
    expect(m.shifts[0]! + m.shifts[2]!).toBeCloseTo(0);
    expect(magnify([0, 58], [true, false], null, 48, 1.6).scales).toEqual([1, 1]);
    expect(magnify([0, 58], [true, false], 58, 48, 1.6).scales[1]).toBe(1);
  });
});

describe("the letter tile", () => {
  it.each([
    ["  editor", "E"],
    ["", "?"],
    ["微信", "微"],
  ])("%j shows %j", (name, letter) => expect(tileLetter(name)).toBe(letter));
  it("draws one name in one hue", () => {
    expect(tileHue("ab")).toBe((97 * 31 + 98) % 360);
    expect(tileHue("")).toBe(0);
  });
});

describe("collection hand-off", () => {
  function setup() {
    let now = 1000;
    const calls: string[] = [];
    let failShow = false;
    const handoff = createHandoff({
      now: () => now,
      show: async (focus, seq) => {
        calls.push(`show ${seq} ${focus}`);
        if (failShow) throw "没有集合窗口";
      },
      hide: async () => void calls.push("hide"),
      onShowFailed: (error) => calls.push(`failed ${String(error)}`),
      onHideFailed: () => calls.push("hide failed"),
    });
    return { handoff, calls, advance: (ms: number) => (now += ms), failShow: () => (failShow = true) };
  }

  it("opens, closes on the second click and ignores a third within 300 ms", async () => {
    const { handoff, calls, advance } = setup();
    await handoff.click(true);
    await handoff.click(true);
    advance(200);
    await handoff.click(true);
    expect(calls).toEqual(["show 1 true", "hide"]);
    advance(200);
    await handoff.click(false);
    expect(calls.at(-1)).toBe("show 3 false");
  });

  it("drops a show still queued when the user closes", async () => {
    const { handoff, calls } = setup();
    const first = handoff.open(true);
    const closing = handoff.close();
    await Promise.all([first, closing]);
    expect(calls).toEqual(["hide"]);
  });

  it("a failed show closes unless a newer request came meanwhile", async () => {
    const { handoff, calls, failShow } = setup();
    failShow();
    await handoff.open(true);
    expect(calls).toEqual(["show 1 true", "hide", "failed 没有集合窗口"]);
    expect(handoff.state.open).toBe(false);
  });

  it("re-shows an open collection with the same sequence number and adopts a stored one", async () => {
    const { handoff, calls } = setup();
    await handoff.adopt(7);
    await handoff.reshow();
    expect(calls).toEqual(["show 7 false", "show 7 false"]);
    handoff.closedElsewhere();
    await handoff.reshow();
    expect(calls).toHaveLength(2);
  });
});
