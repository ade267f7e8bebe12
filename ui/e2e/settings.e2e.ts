// The settings window against the real program: each control changes config.json through the native
// commands, with out-of-range stored values shown clamped.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import type { BrowserContext, Locator, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { chooseTrayItem, launchBrowser, startProgram, withSettings, type Program } from "./program";

let program: Program;
let browser: BrowserContext;
let page: Page;

type Json = Record<string, unknown>;
const config = (): Json => JSON.parse(readFileSync(join(program.dataDir, "config.json"), "utf8")) as Json;
const settings = () => config().settings as Json;

// The autosave writes the file once per period: wait for the expected value.
async function saved(read: () => unknown, expected: unknown) {
  let last: unknown;
  for (let i = 0; i < 60; i++) {
    try {
      last = read();
      if (JSON.stringify(last) === JSON.stringify(expected)) return;
    } catch {
      // the file is being replaced
    }
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
  expect(last).toEqual(expected);
}

// The chosen page flies in while the one before fades out: it is read once it is the only one and at rest.
async function openPage(label: string) {
  await page.getByRole("navigation", { name: "设置页" }).getByRole("button", { name: label }).click();
  await page.waitForFunction(() => {
    const shown = document.querySelectorAll("section.page");
    return shown.length === 1 && shown[0]!.getAnimations().length === 0;
  });
}
const current = () => page.locator("section.page").last();

beforeAll(async () => {
  program = await startProgram({
    demo: { monitors: 1 },
    prepare: withSettings({ dockIconSize: 90, frostBlur: 150, animSpeed: 0 }),
  });
  browser = await launchBrowser();
  await chooseTrayItem(program, "settings");
  page = await browser.newPage();
  await page.setViewportSize({ width: 880, height: 620 });
  await page.goto((await program.waitForLine(/^orivane: page settings (\S+)$/))[1]!);
  await page.locator('main[data-view="SettingsView"]').waitFor();
});

afterAll(async () => {
  await browser?.close();
  await program?.stop();
});

describe("the settings window", () => {
  it("shows out-of-range stored values clamped", async () => {
    const value = (name: string) => current().getByRole("slider", { name }).locator("xpath=following-sibling::span[1]");
    expect(await value("底栏图标大小").textContent()).toBe("64px");
    expect(await value("模糊强度").textContent()).toBe("100");
    expect(await value("动画速度").textContent()).toBe("0.5×");
  });

  const table: { page: string; name: string; act: (target: Locator) => Promise<void>; role: "switch" | "slider" | "button" | "combobox"; read: () => unknown; expected: unknown }[] = [
    { page: "外观主题", role: "switch", name: "液态玻璃", act: (t) => t.click(), read: () => settings().liquidGlass, expected: false },
    { page: "外观主题", role: "switch", name: "降低特效", act: (t) => t.click(), read: () => settings().reduceEffects, expected: true },
    { page: "外观主题", role: "button", name: "#00c2a8", act: (t) => t.click(), read: () => settings().accent, expected: "#00c2a8" },
    { page: "外观主题", role: "slider", name: "底栏图标大小", act: (t) => t.fill("40"), read: () => settings().dockIconSize, expected: 40 },
    { page: "外观主题", role: "slider", name: "底栏距底部", act: (t) => t.fill("30"), read: () => settings().dockBottomGap, expected: 30 },
    { page: "外观主题", role: "slider", name: "模糊强度", act: (t) => t.fill("35"), read: () => settings().frostBlur, expected: 35 },
    { page: "外观主题", role: "slider", name: "动画速度", act: (t) => t.fill("1.5"), read: () => settings().animSpeed, expected: 1.5 },
    { page: "外观主题", role: "button", name: "极简线框", act: (t) => t.click(), read: () => config().theme, expected: "minimal" },
    { page: "动画风格", role: "slider", name: "鼓起幅度", act: (t) => t.fill("8"), read: () => (settings().liquid as Json).amp, expected: 8 },
    { page: "动画风格", role: "switch", name: "动画一 · 液态边缘", act: (t) => t.click(), read: () => settings().liquidHover, expected: false },
    { page: "行为", role: "switch", name: "新文件自动归类", act: (t) => t.click(), read: () => settings().autoOrganize, expected: false },
    { page: "行为", role: "switch", name: "在桌面显示文件框", act: (t) => t.click(), read: () => config().fencesVisible, expected: false },
    { page: "行为", role: "switch", name: "开机自动启动", act: (t) => t.click(), read: () => settings().launchAtStartup, expected: false },
    { page: "行为", role: "combobox", name: "监控刷新间隔", act: (t) => t.selectOption("5000").then(() => {}), read: () => settings().sysmonIntervalMs, expected: 5000 },
    { page: "行为", role: "button", name: "按住", act: (t) => t.click(), read: () => settings().pieTrigger, expected: "hold" },
    { page: "行为", role: "slider", name: "切换面板图标大小", act: (t) => t.fill("60"), read: () => settings().switcherIcon, expected: 60 },
  ];

  it.each(table)("$page · $name writes its setting", async ({ page: pageLabel, role, name, act, read, expected }) => {
    await openPage(pageLabel);
    await act(current().getByRole(role, { name, exact: true }));
    await saved(read, expected);
  });

  it("turns the frost off and hides its strength row", async () => {
    await openPage("外观主题");
    await current().getByRole("switch", { name: "毛玻璃效果" }).click();
    await expect.poll(() => current().getByRole("slider", { name: "模糊强度" }).count()).toBe(0);
    await saved(() => settings().frost, false);
  });

  it("turns the status card on through its own command", async () => {
    await openPage("行为");
    await current().getByRole("switch", { name: "在桌面显示系统任务状态" }).click();
    await saved(() => settings().showDesktopStatus, true);
    expect((config().widgets as Json[]).some((w) => w.kind === "desktop-status")).toBe(true);
  });

  it("moves to the next page on a bare Alt, wrapping after the last", async () => {
    await openPage("智能分类");
    await page.keyboard.press("Alt");
    await expect.poll(() => current().getAttribute("data-page")).toBe("about");
    await page.keyboard.press("Alt");
    await expect.poll(() => current().getAttribute("data-page")).toBe("look");
    await page.keyboard.down("Alt");
    await page.keyboard.press("Tab");
    await page.keyboard.up("Alt");
    // A bare Alt after it moves one page on from where the Alt+Tab left the window, which must be the first.
    await page.keyboard.press("Alt");
    await expect.poll(() => current().getAttribute("data-page")).toBe("anim");
  });

  it("records a hot key, refusing the three kinds of bad keys and going on", async () => {
    await openPage("行为");
    const button = current().getByRole("button", { name: "快捷键" });
    await button.click();
    for (const [keys, text] of [
      ["Alt+F4", "Alt+F4 和 Alt+空格 留给系统使用"],
      ["k", "需要同时按住 Ctrl、Alt 或 Win（F 键可以单独使用）"],
      ["Control+Minus", "只支持字母、数字、F1–F24、空格和 ` 键"],
    ] as const) {
      await page.keyboard.press(keys);
      await expect.poll(() => current().getByRole("alert").textContent()).toBe(text);
      expect(await button.textContent()).toBe("按下组合键…");
    }
    await page.keyboard.press("Control+Shift+K");
    await saved(() => settings().pieHotkey, "Ctrl+Shift+K");
    expect(await button.textContent()).toBe("Ctrl+Shift+K");
  });

  it("centres the pie's preview in its box at the window's own size, nothing of the ring cut away", async () => {
    await openPage("行为");
    const preview = current().getByRole("img", { name: "饼状菜单预览" });
    await preview.scrollIntoViewIfNeeded();
    const boxes = await preview.evaluate((box) => {
      const rect = (e: Element) => {
        const r = e.getBoundingClientRect();
        return { x: r.x, y: r.y, width: r.width, height: r.height };
      };
      return { box: rect(box), ring: rect(box.querySelector("[data-pie-ring]")!) };
    });
    const centre = (r: { x: number; y: number; width: number; height: number }) => [r.x + r.width / 2, r.y + r.height / 2];
    const [boxX, boxY] = centre(boxes.box);
    const [ringX, ringY] = centre(boxes.ring);
    expect(Math.abs(ringX! - boxX!)).toBeLessThanOrEqual(1.5);
    expect(Math.abs(ringY! - boxY!)).toBeLessThanOrEqual(1.5);
    expect(boxes.ring.x).toBeGreaterThanOrEqual(boxes.box.x - 0.5);
    expect(boxes.ring.y).toBeGreaterThanOrEqual(boxes.box.y - 0.5);
    expect(boxes.ring.x + boxes.ring.width).toBeLessThanOrEqual(boxes.box.x + boxes.box.width + 0.5);
    expect(boxes.ring.y + boxes.ring.height).toBeLessThanOrEqual(boxes.box.y + boxes.box.height + 0.5);
  });

  it("shrinks a custom pie from 8 to 6 slots in one change", async () => {
    await openPage("行为");
    await current().getByRole("group", { name: "菜单内容来源" }).getByRole("button", { name: "自定义" }).click();
    await saved(() => (settings().pieItems as unknown[] | null)?.length, 6);
    expect(await current().getByRole("combobox", { name: /点方向的内容$/ }).count()).toBe(6);
    await current().getByRole("combobox", { name: "饼状菜单格数" }).selectOption("6");
    await saved(() => [settings().pieSlots, (settings().pieItems as unknown[]).length], [6, 4]);
    expect(await current().getByRole("combobox", { name: /点方向的内容$/ }).count()).toBe(4);
  });

  it("adds a program to the exclude list once, normalised", async () => {
    await openPage("行为");
    const field = current().getByRole("textbox", { name: "输入程序名" });
    await field.fill('"C:\\Apps\\Foo.EXE"');
    await field.press("Enter");
    await saved(() => settings().pieExclude, ["foo.exe"]);
    await field.fill("FOO");
    await current().getByRole("button", { name: "添加" }).click();
    expect(await field.inputValue()).toBe("");
    await current().getByRole("button", { name: "从排除名单移除 foo.exe" }).click();
    await saved(() => settings().pieExclude, []);
  });

  it("shows the desktop's categories and organises on demand", async () => {
    await openPage("智能分类");
    expect(await current().locator(".chip").count()).toBeGreaterThan(1);
    expect(await current().getByRole("button", { name: "清空记录" }).isDisabled()).toBe(true);
    await current().getByRole("button", { name: "立即整理" }).click();
    await expect.poll(() => current().getByRole("button", { name: /整理/ }).first().textContent()).toBe("整理中…");
    await expect.poll(() => current().getByRole("button", { name: "立即整理" }).isEnabled(), { timeout: 10_000 }).toBe(true);
  });
});
