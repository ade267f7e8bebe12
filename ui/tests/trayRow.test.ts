import { describe, expect, it } from "vitest";
import type { TrayDockState, TrayIcon, TraySystemPart } from "../src/views/tray/trayDock";
import { chipTip, clickFailure, clockTexts, iconLabel, msToNextMinute } from "../src/views/tray/trayRow";
import { overflowList, popupBox, rowMinWidth, shownLeftCount, trayGroups } from "../src/views/tray/trayRow";
import { createToneCache, pictureTone, type Tone } from "../src/views/tray/pictureTone";
import { buttonFor } from "../src/views/tray/trayClicks";

const icon = (key: string, extra: Partial<TrayIcon> = {}): TrayIcon => ({ key, tip: key, icon: null, hidden: false, system: false, ...extra });
const part = (kind: TraySystemPart["kind"], picture: string | null): TraySystemPart => ({ kind, tip: kind, icon: picture, width: 40, height: 40 });

describe("tray row groups", () => {
  const dock: TrayDockState = {
    available: true,
    icons: [
      icon("app1"),
      icon("sys-hidden", { system: true, hidden: true }),
      icon("sys1", { system: true }),
      icon("app-hidden", { hidden: true }),
      icon("app2"),
    ],
    system: [part("keyboard", null), part("ime", "data:ime"), part("clock", null), part("notify", "data:n"), part("quick", null)],
  };

  it("sorts icons into left, right and hidden, and keeps only drawable native parts", () => {
    const groups = trayGroups(dock);
    expect(groups.left.map((i) => i.key)).toEqual(["app1", "app2"]);
    expect(groups.right.map((i) => i.key)).toEqual(["sys1"]);
    expect(groups.hidden.map((i) => i.key)).toEqual(["sys-hidden", "app-hidden"]);
    // A part without picture is left out, except quick settings, which is drawn from glyphs.
    expect(groups.native.map((p) => p.kind)).toEqual(["ime", "quick"]);
    expect([groups.notify?.kind, groups.clock?.kind]).toEqual(["notify", "clock"]);
  });

  it("draws no notification button for a notify part without picture", () => {
    expect(trayGroups({ ...dock, system: [part("notify", null)] }).notify).toBeNull();
  });

  it.each([
    ["not measured yet: all", 5, null, 100, 5],
    ["wide enough for all", 5, 600, 100, 5],
    ["a narrow row shows what fits", 5, 220, 100, 3],
    ["never below zero", 5, 60, 100, 0],
  ])("fitting, %s", (_name, total, row, right, shown) => {
    expect(shownLeftCount(total, row, right)).toBe(shown);
  });

  it("puts left icons that do not fit into the pop-up before the hidden ones", () => {
    const groups = trayGroups(dock);
    expect(overflowList(groups, 1).map((i) => i.key)).toEqual(["app2", "sys-hidden", "app-hidden"]);
    expect(overflowList(groups, 2).map((i) => i.key)).toEqual(["sys-hidden", "app-hidden"]);
  });

  it("asks for room for its right group and three icons", () => {
    expect(rowMinWidth(120)).toBe(120 + 78 + 28);
  });
});

describe("hidden icons pop-up", () => {
  it.each([
    // count, bar left, row left, chip left → left, width, height, columns
    [0, 500, 0, 8, { left: 0, width: 54, height: 54, columns: 1 }],
    [3, 500, 0, 8, { left: 0, width: 122, height: 54, columns: 3 }],
    [6, 500, 0, 8, { left: 0, width: 224, height: 54, columns: 6 }],
    [7, 500, 0, 8, { left: 0, width: 224, height: 88, columns: 6 }],
    [13, 500, 0, 8, { left: 0, width: 224, height: 122, columns: 6 }],
    // A bar hard against the window's left edge keeps the pop-up 8 px inside the window.
    [2, -10, 0, 8, { left: 18, width: 88, height: 54, columns: 2 }],
  ])("%i icons", (count, barLeft, rowLeft, chipLeft, box) => {
    expect(popupBox(count, barLeft, rowLeft, chipLeft)).toEqual(box);
  });

  it("names the chip with the number of icons behind it", () => expect(chipTip(4)).toBe("显示隐藏的图标（4）"));
});

describe("tray texts", () => {
  it.each([
    ["音量: 45%", "音量: 45%"],
    ["网络\nInternet 访问", "网络 · Internet 访问"],
    ["\r\n  电池 \r\n\r\n剩余 80%\n", "电池 · 剩余 80%"],
    ["", "托盘图标"],
    [" \n ", "托盘图标"],
  ])("tip %j reads %j", (tip, label) => expect(iconLabel(tip)).toBe(label));

  it.each([
    ["网络\nInternet 访问", "该托盘图标已退出", "网络：该托盘图标已退出"],
    ["", "读取系统通知区失败", "托盘图标：读取系统通知区失败"],
  ])("a failed click on %j", (tip, error, text) => expect(clickFailure(tip, error)).toBe(text));

  it.each([
    [new Date(2026, 11, 14, 9, 5, 30), { time: "9:05", date: "12/14 周一", long: "2026年12月14日 星期一" }],
    [new Date(2027, 0, 3, 23, 59, 0), { time: "23:59", date: "1/3 周日", long: "2027年1月3日 星期日" }],
  ])("clock at %s", (now, texts) => expect(clockTexts(now)).toEqual(texts));

  it("refreshes the clock just past the next minute", () => {
    expect(msToNextMinute(new Date(2026, 0, 1, 10, 0, 59, 900))).toBe(150);
    expect(msToNextMinute(new Date(2026, 0, 1, 10, 0, 0, 0))).toBe(60_050);
  });
});

describe("picture tone", () => {
  const pixels = (...rgba: number[][]) => rgba.flat();
  it.each([
    ["black glyph", pixels([20, 20, 20, 255], [0, 0, 0, 255]), "dark"],
    ["white glyph", pixels([240, 240, 240, 255], [255, 255, 255, 200]), "light"],
    ["mid grey counts as colour", pixels([128, 128, 128, 255]), "colour"],
    ["a saturated picture", pixels([220, 40, 40, 255], [30, 30, 30, 255]), "colour"],
    ["faint pixels do not count", pixels([0, 0, 0, 255], [255, 0, 0, 127]), "dark"],
    ["nothing opaque", pixels([0, 0, 0, 0]), "colour"],
  ])("%s is %s", (_name, rgba, tone) => expect(pictureTone(rgba)).toBe(tone));

  it("analyses each picture once and forgets all past 300 pictures", async () => {
    const asked: string[] = [];
    const cache = createToneCache(async (url) => {
      asked.push(url);
      return "dark" as Tone;
    });
    expect(cache.get("a")).toBe("colour");
    await Promise.all([cache.learn("a"), cache.learn("a")]);
    await cache.learn("a");
    expect(asked).toEqual(["a"]);
    expect(cache.get("a")).toBe("dark");
    for (let i = 0; i < 300; i++) await cache.learn(`p${i}`);
    expect(cache.get("a")).toBe("colour");
  });
});

describe("tray clicks", () => {
  it.each([
    // events of one gesture, icons (double clicks known), taskbar buttons
    ["a click", [["click", 1]], ["left"], ["left"]],
    ["a double click", [["click", 1], ["click", 2], ["dblclick", 2]], ["left", "double"], ["left", "left"]],
    ["a triple click", [["click", 1], ["click", 2], ["dblclick", 2], ["click", 3]], ["left", "double", "left"], ["left", "left", "left"]],
    ["a right click", [["contextmenu", 1]], ["right"], ["right"]],
    ["a key press", [["click", 0]], ["left"], ["left"]],
  ] as [string, [string, number][], string[], string[]][])("%s", (_name, events, icons, parts) => {
    const sent = (doubles: boolean) =>
      events.map(([type, detail]) => buttonFor({ type, detail }, doubles)).filter((b) => b !== null);
    expect(sent(true)).toEqual(icons);
    expect(sent(false)).toEqual(parts);
  });
});
