// orivane.exe's desktop windows under Wine as another program finds them, while their pages run in the browser:
// the overlay takes the pointer only where a fence or the dock is drawn and lets it through elsewhere, the ball
// takes it on its disc alone, and the collection's window shows and hides with its page; the status card shows
// what Windows reports of the machine.
import { readFileSync } from "node:fs";
import type { BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { bridgeCall } from "./bridgeCall";
import { windowTitled, windowsAt } from "./desktopInput";
import { chooseTrayItem, launchBrowser, startProgram, withSettings, type Program } from "./program";

let program: Program;
let browser: BrowserContext;
let overlay: Page;

// The overlay's native window, and what takes the pointer where nothing of the program is.
const overlayWindow = "Orivane\tOrivane";
const ballWindow = "Orivane\tOrivane Ball";
// What the overlay's region is made of: the fences, the dock and the running-apps bar.
const hitElements = "[data-sid], [aria-label='Orivane 底栏'], [aria-label='运行中的窗口']";
// The probes start a Windows process each: slow on two busy cores.
const windowsDeadline = { timeout: 120_000, interval: 500 };

interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
}
const centre = (box: Box) => ({ x: (box.left + box.right) / 2, y: (box.top + box.bottom) / 2 });
const holds = (box: Box, margin: number, { x, y }: { x: number; y: number }) =>
  x >= box.left - margin && x <= box.right + margin && y >= box.top - margin && y <= box.bottom + margin;

beforeAll(async () => {
  program = await startProgram({ prepare: withSettings({ showBall: true }) });
  browser = await launchBrowser();
  overlay = await browser.newPage();
  // The overlay is one pixel short of the monitor's height.
  await overlay.setViewportSize({ width: 1920, height: 1079 });
  await overlay.goto((await program.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!);
  // A first start keeps the fences hidden until the person shows them.
  await chooseTrayItem(program, "toggle");
  await overlay.locator('main[data-fences="shown"] [data-sid] [data-item]').first().waitFor({ timeout: 60_000 });
  // The settings window's label answers the test's own calls; no page of it is open, so none is displaced.
  await chooseTrayItem(program, "settings");
  await program.waitForLine(/^orivane: page settings /);
});

afterAll(async () => {
  await browser?.close();
  await program?.stop();
});

// The boxes the page draws its fences and the rest of its region in, once none of them is moving.
async function drawnBoxes(selector: string): Promise<Box[]> {
  await overlay.waitForFunction(
    (s) => [...document.querySelectorAll(s)].every((e) => e.getAnimations().length === 0),
    selector,
  );
  return overlay.evaluate(
    (s) =>
      [...document.querySelectorAll(s)].map((element) => {
        const { left, top, right, bottom } = element.getBoundingClientRect();
        return { left, top, right, bottom };
      }),
    selector,
  );
}

// A point of the screen well away from every box.
function clearPoint(boxes: Box[]): { x: number; y: number } {
  for (let y = 100; y < 1000; y += 50) {
    for (let x = 100; x < 1820; x += 50) {
      if (boxes.every((box) => !holds(box, 80, { x, y }))) return { x, y };
    }
  }
  throw new Error("no point of the screen is clear of the fences");
}

describe("the ball's window", () => {
  it("is shown on top and takes the pointer on its disc only, not in its window's corners", async () => {
    await expect.poll(async () => (await windowTitled("Orivane Ball"))?.shown, windowsDeadline).toBe(true);
    const { rect } = (await windowTitled("Orivane Ball"))!;
    const corner = { x: rect.left + 3, y: rect.top + 3 };
    await expect
      .poll(() => windowsAt([centre(rect), corner]), windowsDeadline)
      .toEqual([ballWindow, expect.not.stringMatching(/Ball$/)]);
  });

  // Gone before the overlay's tests, which would find it over a fence.
  it("goes when the setting is turned off", async () => {
    const state = await bridgeCall<{ config: { settings: Record<string, unknown> } }>(overlay, "settings", "get_state");
    const settings = { ...state.config.settings, showBall: false };
    await bridgeCall(overlay, "settings", "update_settings", { settings });
    await expect.poll(() => windowTitled("Orivane Ball"), windowsDeadline).toBeNull();
  });
});

describe("the overlay's window", () => {
  it("takes the pointer where a fence is and lets it through where none is", async () => {
    const fences = await drawnBoxes("[data-sid]");
    expect(fences.length).toBeGreaterThan(0);
    const clear = clearPoint(await drawnBoxes(hitElements));
    await expect
      .poll(() => windowsAt([...fences.map(centre), clear]), windowsDeadline)
      .toEqual([...fences.map(() => overlayWindow), expect.not.stringMatching(/^Orivane\t/)]);
  });

  it("lets the pointer through where the fences were once they are hidden", async () => {
    const fences = await drawnBoxes("[data-sid]");
    await chooseTrayItem(program, "toggle");
    await overlay.locator('main[data-fences="hidden"]').waitFor();
    await expect
      .poll(() => windowsAt(fences.map(centre)), windowsDeadline)
      .toEqual(fences.map(() => expect.not.stringMatching(/^Orivane\tOrivane$/)));
    await chooseTrayItem(program, "toggle");
    await overlay.locator('main[data-fences="shown"]').waitFor();
    await expect.poll(() => windowsAt(fences.map(centre)), windowsDeadline).toEqual(fences.map(() => overlayWindow));
  });
});

describe("the collection's window", () => {
  it("shows with its page from the dock, lists the desktop's items and finds one, and hides on Esc", async () => {
    expect((await windowTitled("Orivane Collection"))?.shown ?? false).toBe(false);
    await overlay.getByRole("button", { name: "应用集合" }).first().click();
    const page = await browser.newPage();
    await page.setViewportSize({ width: 1000, height: 700 });
    await page.goto((await program.waitForLine(/^orivane: page collection (\S+)$/))[1]!);
    const tiles = page.getByRole("listbox", { name: "应用" }).getByRole("option");
    const state = await bridgeCall<{ items: unknown[] }>(page, "settings", "get_state");
    await expect.poll(() => tiles.count()).toBe(state.items.length);
    await expect.poll(async () => (await windowTitled("Orivane Collection"))?.shown, windowsDeadline).toBe(true);

    const search = page.getByRole("searchbox", { name: "搜索应用集合" });
    await search.fill("notes");
    const rows = page.getByRole("listbox", { name: "搜索结果" }).getByRole("option");
    await expect.poll(() => rows.allTextContents()).toContainEqual(expect.stringContaining("Notes.txt"));
    await search.press("Escape");
    await page.keyboard.press("Escape");
    await expect.poll(() => page.getByRole("dialog", { name: "应用集合" }).count()).toBe(0);
    await expect.poll(async () => (await windowTitled("Orivane Collection"))?.shown, windowsDeadline).toBe(false);
    await page.close();
  });
});

describe("the status card", () => {
  it("shows this machine's memory, as Windows reports it, and its busiest programs", async () => {
    await bridgeCall(overlay, "settings", "set_desktop_status", { on: true });
    const card = overlay.locator(".status-card");
    const total = card.locator(".mem-total");
    await total.waitFor({ timeout: 60_000 });
    const meminfo = readFileSync("/proc/meminfo", "utf8").split("\n").find((line) => line.startsWith("MemTotal:"))!;
    // Windows counts the memory in whole pages of 4 KiB.
    const shown = Number(await total.getAttribute("data-bytes"));
    expect(Math.abs(shown - Number(meminfo.split(/\s+/)[1]) * 1024)).toBeLessThanOrEqual(4096);
    await expect.poll(() => card.locator("tr.task").count()).toBeGreaterThan(0);
    await bridgeCall(overlay, "settings", "set_desktop_status", { on: false });
    await card.waitFor({ state: "detached" });
  });
});
