import { describe, expect, it } from "vitest";
import { entryPlace, entrySize } from "../src/views/tray/systemEntry";
import { systemMenuEntries } from "../src/views/tray/systemMenu";

describe("system entry place", () => {
  const work = [0, 0, 1920, 1032] as const;
  const corner = { left: 1920 - 104 - 12, top: 1032 - 34 - 12 };
  it.each([
    ["alone in the corner", 0, null, null, corner],
    ["a dock far from the corner stays below it", 90, { left: 700, top: 950, right: 1200, bottom: 1020 }, null, corner],
    ["lifted above a dock reaching the corner", 90, { left: 300, top: 950, right: 1780, bottom: 1020 }, null,
      { left: corner.left, top: 1032 - 90 - 34 }],
    ["moved left of the status card", 0, null, { left: 1600, top: 900, right: 1900, bottom: 1020 },
      { left: 1600 - 12 - 104, top: corner.top }],
    ["never past the work area's left edge", 0, null, { left: 20, top: 900, right: 1900, bottom: 1020 },
      { left: 12, top: corner.top }],
  ])("%s", (_name, reserve, dock, card, expected) => {
    expect(entryPlace(work, reserve, dock, card)).toEqual(expected);
  });
  it("is the fixed size", () => expect(entrySize).toEqual({ w: 104, h: 34, margin: 12 }));
});

describe("system menu entries", () => {
  it("reveal and Task Manager, with their failure texts", async () => {
    const errors: string[] = [];
    const entries = systemMenuEntries(
      {
        showSystemTray: () => Promise.reject("系统任务栏未被本实例接管，请使用 Windows 原生任务栏"),
        openTaskManager: () => Promise.reject("已取消管理员授权，任务管理器未打开"),
      },
      (text) => errors.push(text),
    );
    expect(entries.map((e) => [e.label, e.icon, e.hint])).toEqual([
      ["系统托盘", "dots", "通知区域图标"],
      ["任务管理器", "chip", undefined],
    ]);
    entries.forEach((e) => e.action?.());
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(errors).toEqual([
      "无法打开系统托盘：系统任务栏未被本实例接管，请使用 Windows 原生任务栏",
      "已取消管理员授权，任务管理器未打开",
    ]);
  });
});
