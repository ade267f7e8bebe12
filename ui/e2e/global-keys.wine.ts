// Keys and pointer moves made on the display's own keyboard and mouse (the X server under Wine) reach
// orivane.exe's low-level hooks: Alt+Q opens the pie's window at the pointer, the pie follows the pointer and Esc
// closes it; Alt+Tab shows the switcher over the running windows and activates the one chosen when Alt goes up.
import { spawn, type ChildProcess } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { focusWindow, foregroundWindow, keyDown, keyUp, movePointer, pressChord, windowTitled } from "./desktopInput";
import { launchBrowser, startProgram, withSettings, type Program } from "./program";
import { windowsPath } from "./wine";

let program: Program;
let browser: BrowserContext;
const centre = { x: 960, y: 540 };
// Each look at the window table starts a Windows process: slow on two busy cores.
const windowsDeadline = { timeout: 120_000, interval: 500 };
// The person's own windows, two documents in Notepad; the one opened last has the keyboard.
const editors: ChildProcess[] = [];
const documents = ["First.txt", "Second.txt"];
const editorTitle = (name: string) => `${name} - Notepad`;

beforeAll(async () => {
  program = await startProgram({ prepare: withSettings({ pieRunning: false, pieTrigger: "tap", pieSlots: 8 }) });
  browser = await launchBrowser();
  const folder = mkdtempSync(join(tmpdir(), "orivane-editors-"));
  for (const name of documents) {
    writeFileSync(join(folder, name), name);
    editors.push(spawn("wine", ["notepad.exe", windowsPath(join(folder, name))], { stdio: "ignore" }));
    focusWindow(editorTitle(name));
  }
});

afterAll(async () => {
  for (const editor of editors) editor.kill("SIGKILL");
  await browser?.close();
  await program?.stop();
});

async function openPage(label: string): Promise<Page> {
  const page = await browser.newPage();
  await page.goto((await program.waitForLine(new RegExp(`^orivane: page ${label} (\\S+)$`)))[1]!);
  return page;
}

describe("the pie on its hot key", () => {
  it("opens its window at the pointer on Alt+Q, follows the pointer, and closes on Esc", async () => {
    const page = await openPage("pie");
    await page.locator('main[data-view="PieView"]').waitFor();
    const seq = await page.locator('main[data-view="PieView"]').getAttribute("data-seq");
    movePointer(centre.x, centre.y);
    pressChord("alt", "q");
    await page.locator(`main[data-shown="true"]:not([data-seq="${seq}"])`).waitFor({ timeout: 60_000 });
    await expect.poll(async () => (await windowTitled("Orivane Pie"))?.shown, windowsDeadline).toBe(true);
    const { rect } = (await windowTitled("Orivane Pie"))!;
    expect(Math.abs((rect.left + rect.right) / 2 - centre.x)).toBeLessThanOrEqual(1);
    expect(Math.abs((rect.top + rect.bottom) / 2 - centre.y)).toBeLessThanOrEqual(1);

    const hub = page.locator("[data-pie-hub]");
    await expect.poll(() => hub.textContent()).toBe("取消");
    movePointer(centre.x, centre.y + 100);
    await expect.poll(() => hub.textContent(), { timeout: 30_000 }).toBe("设置");
    movePointer(centre.x, centre.y - 100);
    await expect.poll(() => hub.textContent(), { timeout: 30_000 }).toBe("任务栏");

    pressChord("Escape");
    await page.locator('main[data-shown="false"]').waitFor({ timeout: 60_000 });
    await expect.poll(async () => (await windowTitled("Orivane Pie"))?.shown, windowsDeadline).toBe(false);
    await page.close();
  });
});

describe("Alt+Tab", () => {
  it("shows the running windows while Alt is held and activates the one behind on release", async () => {
    // The switcher's window is built hidden at start-up; its page listens from then on.
    const page = await openPage("switcher");
    await page.waitForFunction(() => document.documentElement.dataset.role === "overlay");
    const cards = page.locator(".switcher .card");
    keyDown("alt");
    pressChord("Tab");
    await expect.poll(() => cards.count(), { timeout: 60_000 }).toBeGreaterThanOrEqual(2);
    await expect.poll(async () => (await windowTitled("Orivane Switcher"))?.shown, windowsDeadline).toBe(true);
    keyUp("alt");
    await expect.poll(foregroundWindow, windowsDeadline).toBe(`Notepad\t${editorTitle("First.txt")}`);
    await expect.poll(() => cards.count(), { timeout: 60_000 }).toBe(0);
    await expect.poll(async () => (await windowTitled("Orivane Switcher"))?.shown, windowsDeadline).toBe(false);
    await page.close();
  });
});
