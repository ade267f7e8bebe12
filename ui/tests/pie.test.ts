import { describe, expect, it } from "vitest";
import type { DesktopItem, MonitorInfo, Pin, Settings } from "../src/shell/records";
import { hubText, missingPinText, slotAt, type PieStyle } from "../src/views/pie/pieSelect";
import { buildPieSlots, dockDefault, slotCount } from "../src/views/pie/pieSlots";
import { runbarBox, type ListBox } from "../src/views/pie/runbarBox";
import { dockReserve } from "../src/views/dock/dockGeometry";
import { iconCentre, labelWidth, ringLook, sectorPath } from "../src/views/pie/ringGeometry";
import { groupWindows, moreText, runLayout, type RunWindow } from "../src/views/pie/runRows";
import { settingsWith } from "./settingsFixture";

const pin = (id: string, name = id): Pin => ({ id, name, target: `C:\\${id}.exe`, args: "", icon: null, missing: false });
const item = (id: string, name: string): DesktopItem => ({ id, name, path: id, kind: "file", ext: "", category: "", icon: null });

describe("pie slots", () => {
  it("follows the dock: the run bar on top, settings at the bottom, pins then two actions", () => {
    const slots = buildPieSlots(settingsWith({ pieSlots: 8 }), [pin("a"), pin("b")], {});
    expect(slots.map((s) => [s.kind, s.name])).toEqual([
      ["bar", "任务栏"],
      ["pin", "a"],
      ["pin", "b"],
      ["empty", "空位"],
      ["settings", "设置"],
      ["empty", "空位"],
      ["action", "显示桌面"],
      ["action", "应用集合"],
    ]);
  });

  it.each([
    // what, settings, the kinds of slots 1 … n − 1 without the settings slot
    ["a user list cut to n − 2", { pieSlots: 6, pieItems: [{ kind: "pin", id: "a" }, null, null, null, { kind: "pin", id: "a" }] }, ["pin", "empty", "empty", "empty"]],
    ["a user list padded", { pieSlots: 6, pieItems: [{ kind: "action", id: "taskmgr" }] }, ["action", "empty", "empty", "empty"]],
    ["a gone pin, item or action is empty", { pieSlots: 6, pieItems: [{ kind: "pin", id: "gone" }, { kind: "item", id: "gone" }, { kind: "action", id: "gone" }, { kind: "item", id: "i1" }] }, ["empty", "empty", "empty", "item"]],
    ["an unknown count takes 8", { pieSlots: 7 }, ["pin", "pin", "empty", "empty", "action", "action"]],
    ["12 slots follow eight pins", { pieSlots: 12 }, ["pin", "pin", "empty", "empty", "empty", "empty", "empty", "empty", "action", "action"]],
  ] as [string, Settings, string[]][])("%s", (_what, settings, kinds) => {
    const slots = buildPieSlots(settings, [pin("a"), pin("b")], { i1: item("i1", "notes.txt") });
    const n = slotCount(settings);
    expect(slots).toHaveLength(n);
    expect(slots[0]?.kind).toBe("bar");
    expect(slots[n / 2]?.kind).toBe("settings");
    expect(slots.filter((_, i) => i !== 0 && i !== n / 2).map((s) => s.kind)).toEqual(kinds);
  });

  it("the dock default has room for n − 4 pins", () => {
    expect(dockDefault(6, [pin("a"), pin("b"), pin("c")])).toEqual([
      { kind: "pin", id: "a" },
      { kind: "pin", id: "b" },
      { kind: "action", id: "desktop" },
      { kind: "action", id: "collection" },
    ]);
  });
});

describe("pie selection", () => {
  it.each([
    // x, y, k, style, n, slot
    [0, -100, 1, "ring", 8, 0],
    [100, 0, 1, "ring", 8, 2],
    [0, 100, 1, "ring", 8, 4],
    [-100, -100, 1, "ring", 8, 7],
    [20, 0, 1, "ring", 8, null], // the dead zone
    [40, 0, 1, "compact", 8, 2], // compact's dead zone is smaller
    [171, 0, 1, "ring", 8, null], // beyond the ring cancels
    [171, 0, 1.2, "ring", 8, 2], // at 120 % the ring reaches further
    [0, -140, 1, "compact", 8, null],
    [0, -150, 1, "dial", 12, 0],
    [Number.NaN, 0, 1, "ring", 8, null],
    [100, 0, 0, "ring", 8, null],
  ] as [number, number, number, PieStyle, number, number | null][])("(%d, %d) at %d on %s/%d → %s", (x, y, k, style, n, slot) => {
    expect(slotAt(x, y, k, style, n)).toBe(slot);
  });

  it.each([
    [{ failure: "坏了", runTarget: { kind: "more" }, runName: null, slot: null }, "坏了", false],
    [{ failure: null, runTarget: { kind: "more" }, runName: null, slot: null }, "Alt+Tab 切换", false],
    [{ failure: null, runTarget: { kind: "win", group: 0, chip: 1 }, runName: "<b>文档</b>", slot: null }, "<b>文档</b>", false],
    [{ failure: null, runTarget: null, runName: null, slot: { kind: "empty", name: "空位" } }, "空位", false],
    [{ failure: null, runTarget: null, runName: null, slot: null }, "取消", true],
  ] as [Parameters<typeof hubText>[0], string, boolean][])("hub text %#", (inputs, text, dimmed) => {
    expect(hubText(inputs)).toEqual({ text, dimmed });
  });

  it("names the missing pin", () => {
    expect(missingPinText("记事本")).toBe("「记事本」的启动目标已失效，请在底栏右键修改");
  });
});

describe("running rows", () => {
  const win = (n: number, app: string, appName = ""): RunWindow => ({
    hwnd: String(n),
    pid: n,
    title: `窗口 ${n}`,
    appId: app,
    appName,
    icon: n === 3 ? "C:\\icons\\b.png" : null,
  });

  it("groups windows by application in list order", () => {
    const groups = groupWindows([win(1, "a", "Alpha"), win(2, "b"), win(3, "b"), win(4, "a", "Alpha")]);
    expect(groups.map((g) => [g.name, g.icon, g.windows.length])).toEqual([
      ["Alpha", null, 2],
      ["窗口 2", "C:\\icons\\b.png", 2],
    ]);
  });

  it.each([
    // side, groups, first row left, rows, more
    ["right", 1, 376, 1, null],
    ["left", 1, 12, 1, null],
    ["right", 6, 0, 3, 3],
    ["right", 0, 376, 1, null],
  ] as ["left" | "right", number, number, number, number | null][])("%s with %d groups", (side, count, firstLeft, rows, more) => {
    const layout = runLayout(side, count);
    expect(layout.rows).toHaveLength(rows);
    if (rows === 1) expect(layout.rows[0]?.left).toBeCloseTo(firstLeft);
    expect(layout.more?.count ?? null).toBe(more);
    expect(layout.discLeft).toBe(side === "left" ? 640 : 0);
    expect(layout.discStartShift).toBe(side === "left" ? -180 : 180);
  });

  it("stacks three rows along the arc and puts the pill above them", () => {
    const layout = runLayout("right", 6);
    const inset = 180 + Math.sqrt(184 * 184 - 74 * 74) + 12;
    expect(layout.rows.map((r) => r.top)).toEqual([75, 149, 223]);
    expect(layout.rows[0]?.left).toBeCloseTo(inset);
    expect(layout.rows[0]?.width).toBeCloseTo(1000 - inset - 12);
    expect(layout.rows[1]?.left).toBeCloseTo(376);
    expect(layout.more?.count).toBe(3);
    // The pill's centre sits −(G − 1) / 2 · 74 − 31 − 12 − 18 from the disc's centre.
    expect(layout.more?.box.top).toBe(180 - 74 - 31 - 12 - 18 - 18);
    expect(layout.more?.box.height).toBe(36);
    expect(moreText(3)).toBe("还有 3 个应用");
  });
});

describe("run bar box", () => {
  const monitor = (name: string, work: [number, number, number, number], primary = false): MonitorInfo => ({
    name,
    label: "overlay-0",
    x: 0,
    y: 0,
    w: 1920,
    h: 1080,
    scale: 1,
    work,
    primary,
  });

  it.each([
    // settings, monitors, the run bar's monitor, box
    [{}, [monitor("A", [0, 0, 1920, 1040], true)], "A", { work: [0, 0, 440, 1040], reserve: 88 }],
    [{}, [monitor("A", [0, 0, 300, 1040], true)], "A", { work: [0, 0, 300, 1040], reserve: 75 }],
    [{}, [monitor("A", [0, 0, 1920, 1040], true), monitor("B", [0, 0, 1920, 1040])], "B", { work: [0, 0, 440, 1040], reserve: 0 }],
    [{ dockMonitor: "B", dockTray: true }, [monitor("A", [0, 0, 1920, 1040], true), monitor("B", [0, 0, 1920, 1040])], "B", { work: [0, 0, 440, 1040], reserve: 118 }],
  ] as [Settings, MonitorInfo[], string, ListBox][])("box %#", (settings, monitors, name, box) => {
    expect(runbarBox(settings, monitors, name)).toEqual(box);
  });

  it("has no box for an unknown monitor, and the dock's height follows its settings", () => {
    expect(runbarBox(settingsWith(), [], "A")).toBeNull();
    expect(dockReserve(settingsWith({ dockIconSize: 72, dockBottomGap: 0 }), 1920, 1040)).toBe(72 + 18 + 0 + 12);
  });
});

describe("ring drawing", () => {
  it.each([
    // style, n, slot, selected, icon centre, label width
    ["ring", 8, 2, false, [286, 180], 75],
    ["ring", 8, 0, true, [180, 68], 75],
    ["compact", 12, 3, true, [265, 180], 33],
    ["dial", 8, 4, true, [180, 302], 84],
  ] as [PieStyle, number, number, boolean, [number, number], number][])("%s/%d slot %d", (style, n, slot, on, centre, width) => {
    const look = ringLook(style, n);
    const [x, y] = iconCentre(slot, n, look, on);
    expect(x).toBeCloseTo(centre[0]);
    expect(y).toBeCloseTo(centre[1]);
    expect(labelWidth(look, n)).toBe(width);
  });

  it("draws a sector between the radii with a gap each side, lifted outwards when selected", () => {
    const look = ringLook("ring", 4);
    expect(sectorPath(1, 4, look)).toBe("M296.34 67.26A162 162 0 0 1 296.34 292.74L215.91 214.8A50 50 0 0 0 215.91 145.2Z");
    expect(sectorPath(1, 4, look, 6)).toMatch(/^M302\.34 67\.26A/);
  });
});
