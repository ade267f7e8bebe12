import { describe, expect, it, vi } from "vitest";
import { createActivation } from "../src/views/sysmon/activation";
import { cardPlacement } from "../src/views/sysmon/cardSlot";
import { dragOutcome, dragTarget, movedEnough, type DragStart } from "../src/views/sysmon/drag";
import {
  barLevel,
  cleanCpuName,
  formatClock,
  formatPercent,
  formatProcessMemory,
  formatTemperature,
  formatUsedOfTotal,
  isStale,
  refreshNote,
  staleAfter,
} from "../src/views/sysmon/formats";
import { cardBox } from "../src/views/sysmon/geometry";
import type { Config } from "../src/shell/records";
import type { Work } from "../src/views/dock/dockGeometry";
import { monitor } from "./monitorFixture";

const GB = 1024 ** 3;

describe("status card formats", () => {
  it.each([
    [formatPercent(42.5), "43%"],
    [formatPercent(null), "—"],
    [formatPercent(Number.NaN), "—"],
    [formatTemperature(45.4), "45°C"],
    [formatTemperature(null), "—"],
    [formatClock(999.6), "1000 MHz"],
    [formatClock(1000), "1.00 GHz"],
    [formatClock(3612), "3.61 GHz"],
    [formatClock(null), "—"],
    [formatProcessMemory(1.5 * 1024 ** 2), "2 MB"],
    [formatUsedOfTotal(12 * GB, 16 * GB), "12.0 / 16.0 GB"],
    [formatUsedOfTotal(null, 8 * GB), "0.0 / 8.0 GB"],
    [formatUsedOfTotal(3, 0), null],
  ])("%s is written %s", (got, want) => {
    expect(got).toBe(want);
  });

  it.each([
    [null, ""],
    [59.9, ""],
    [60, "warm"],
    [84.9, "warm"],
    [85, "hot"],
    [100, "hot"],
  ])("a load of %s is level '%s'", (percent, level) => {
    expect(barLevel(percent)).toBe(level);
  });

  it.each([
    ["Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz", "Intel Core i7-8700 @ 3.20GHz"],
    ["AMD Ryzen 7 5800H with Radeon Graphics", "AMD Ryzen 7 5800H"],
    ["AMD Ryzen 9 5950X 16-Core Processor", "AMD Ryzen 9 5950X"],
    ["  Fixture(tm)   cpu   model  ", "Fixture model"],
    ["", ""],
  ])("processor name %j shows as %j", (name, shown) => {
    expect(cleanCpuName(name)).toBe(shown);
  });
});

describe("the sampling interval on the card", () => {
  it.each([
    [undefined, 5000, "每 1 秒刷新 · 任务摘要最快 2 秒更新"],
    [0, 5000, "每 0.5 秒刷新 · 任务摘要最快 2 秒更新"],
    [1000, 5000, "每 1 秒刷新 · 任务摘要最快 2 秒更新"],
    [5000, 15000, "每 5 秒刷新 · 任务摘要最快 2 秒更新"],
    [60000, 30000, "每 10 秒刷新 · 任务摘要最快 2 秒更新"],
    [2 ** 64 - 1, 30000, "每 10 秒刷新 · 任务摘要最快 2 秒更新"],
  ])("a stored %s goes stale after %s ms and reads %s", (stored, threshold, note) => {
    expect(staleAfter(stored)).toBe(threshold);
    expect(refreshNote(stored)).toBe(note);
    expect(isStale(0, threshold, stored)).toBe(false);
    expect(isStale(0, threshold + 1, stored)).toBe(true);
  });

  it("has nothing to be stale about before the first sample", () => {
    expect(isStale(null, 1e12, 1000)).toBe(false);
  });
});

describe("card geometry", () => {
  const work: Work = [0, 0, 1920, 1032];
  it.each([
    ["inside", work, 0, { x: 100, y: 80 }, { x: 100, y: 80, width: 320, height: 440 }],
    ["past the right and bottom", work, 0, { x: 5000, y: 5000 }, { x: 1588, y: 580, width: 320, height: 440 }],
    ["above the dock", work, 88, { x: 0, y: 5000 }, { x: 12, y: 492, width: 320, height: 440 }],
    ["half of a low area", [0, 0, 800, 400] as Work, 0, { x: 50, y: 50 }, { x: 50, y: 50, width: 320, height: 188 }],
    ["in a narrow area", [100, 0, 150, 300] as Work, 0, { x: 400, y: 40 }, { x: 112, y: 40, width: 180, height: 138 }],
    ["on a tiny area", [0, 0, 100, 100] as Work, 0, { x: -50, y: -50 }, { x: 12, y: 12, width: 180, height: 100 }],
  ])("%s", (_name, area, reserve, wanted, box) => {
    expect(cardBox(area, reserve, wanted)).toEqual(box);
  });
});

describe("which overlay shows the card", () => {
  const monitors = [monitor("\\\\.\\DISPLAY1", "overlay-0", true), monitor("\\\\.\\DISPLAY2", "overlay-1", false, { x: 1920 })];
  const config = (on: boolean, widgetMonitor: string | null): Config =>
    ({
      theme: "dark",
      settings: { showDesktopStatus: on },
      fences: [],
      pins: [],
      fencesVisible: true,
      widgets: widgetMonitor === null ? [] : [{ id: "status-1", kind: "desktop-status", monitor: widgetMonitor, x: 0, y: 0 }],
    }) as unknown as Config;

  it.each([
    ["on its own monitor", config(true, "\\\\.\\DISPLAY2"), "overlay-1", true],
    ["not on the other", config(true, "\\\\.\\DISPLAY2"), "overlay-0", false],
    ["on the primary when its monitor is gone", config(true, "\\\\.\\DISPLAY9"), "overlay-0", true],
    ["nowhere while switched off", config(false, "\\\\.\\DISPLAY1"), "overlay-0", false],
    ["nowhere without a widget", config(true, null), "overlay-0", false],
  ])("%s", (_name, cfg, label, shown) => {
    expect(cardPlacement(cfg, monitors, label) !== null).toBe(shown);
  });
});

describe("dragging the card", () => {
  const own = monitor("A", "overlay-0", true);
  const other = monitor("B", "overlay-1", false, { x: 1920, w: 1280, h: 720, scale: 2, work: [0, 0, 640, 336] });
  const start: DragStart = { pointerX: 1700, pointerY: 40, cardX: 1588, cardY: 24 };
  const size = { w: 320, h: 300 };

  it("does nothing for a press without movement or a cancelled drag", () => {
    expect(movedEnough(start, 1702, 41)).toBe(false);
    expect(movedEnough(start, 1703, 40)).toBe(true);
    const over = dragTarget(start, 1800, 60, own, [own, other], size);
    expect(dragOutcome(false, "release", over)).toEqual({ kind: "none" });
    expect(dragOutcome(true, "cancel", over)).toEqual({ kind: "none" });
  });

  it("follows the pointer on its own monitor", () => {
    const over = dragTarget(start, 1500, 140, own, [own, other], size);
    expect(over).toEqual({ over: "own", x: 1388, y: 124 });
    expect(dragOutcome(true, "release", over)).toEqual({ kind: "move", x: 1388, y: 124 });
  });

  it("sends a ghost kept inside the other monitor's work area and lands there", () => {
    const over = dragTarget(start, 2000, 40, own, [own, other], size);
    expect(over.over).toBe("other");
    if (over.over !== "other") return;
    // 80 physical pixels into B at scale 2 is 40 logical; minus the grab offset of 112, then clamped to 0.
    expect(over.ghost).toEqual({ label: "overlay-1", kind: "box", x: 0, y: 4, w: 320, h: 300, title: "系统任务状态", icon: "" });
    expect(dragOutcome(true, "release", over)).toEqual({ kind: "elsewhere", monitor: "B", x: 0, y: 4 });
  });
});

describe("the card's counted requests", () => {
  it("takes one focus request and one pointer watch and gives each back exactly once", () => {
    const keyboardFocus = vi.fn(() => Promise.resolve(null));
    const release = vi.fn();
    const acquirePointerWatch = vi.fn(() => release);
    const activation = createActivation({ keyboardFocus, acquirePointerWatch });
    activation.release(); // nothing held yet
    activation.activate();
    activation.activate(); // a second press while active
    expect(acquirePointerWatch).toHaveBeenCalledTimes(1);
    expect(keyboardFocus.mock.calls).toEqual([[true]]);
    activation.release(); // outside click
    activation.release(); // then blur, Esc, the collection, the card going away
    expect(release).toHaveBeenCalledTimes(1);
    expect(keyboardFocus.mock.calls).toEqual([[true], [false]]);
    expect(activation.active).toBe(false);
  });
});
