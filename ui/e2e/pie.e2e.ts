import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { bridgeCall } from "./bridgeCall";
import { launchBrowser, startProgram, type Program } from "./program";
import { readWorld } from "./world";

let program: Program & { worldDir: string | null };
let browser: BrowserContext;
let pieAddress: string;
const centre = { x: 960, y: 540 };
// Commands go over the overlay's label, which no page of this test holds: a socket under the pie's label would
// take over its page's event link.
const probe = "overlay-0";

// The demo configuration with the pie's settings of this test, and the Browser pin's target in the world.
function pieConfig(dataDir: string) {
  const path = join(dataDir, "config.json");
  const config = JSON.parse(readFileSync(path, "utf8"));
  config.settings = { ...config.settings, pieRunning: false, pieTrigger: "tap", pieSlots: 8 };
  writeFileSync(path, JSON.stringify(config));
  const world = join(dataDir, "..", "world", "drives", "c", "Program Files", "Browser");
  mkdirSync(world, { recursive: true });
  writeFileSync(join(world, "browser.exe"), "");
}

async function control(path: string) {
  const response = await fetch(`${program.origin}${path}&token=${program.token}`, {
    method: "POST",
    headers: { Origin: program.origin },
  });
  if (!response.ok) throw new Error(`${path}: ${response.status} ${await response.text()}`);
}
const keys = (steps: string) => control(`/shell/input/keys?steps=${steps}`);
const pointTo = (x: number, y: number) => control(`/shell/input/mouse?action=move&x=${x}&y=${y}`);
// Alt+Q, the default hot key: down, and later up.
const pressHotKey = () => keys("164.down,81.down");
const releaseHotKey = () => keys("81.up,164.up");

async function openPie(page: Page) {
  const seq = Number(await page.locator("main").getAttribute("data-seq"));
  await pointTo(centre.x, centre.y);
  await pressHotKey();
  await page.locator(`main[data-shown="true"]:not([data-seq="${seq}"])`).waitFor();
}

const hub = (page: Page) => page.locator("[data-pie-hub]").textContent();

async function settings(page: Page) {
  const state = await bridgeCall<{ config: { settings: Record<string, unknown> } }>(page, probe, "get_state");
  return state.config.settings;
}

beforeAll(async () => {
  program = await startProgram({ demo: { monitors: 1 }, prepare: pieConfig });
  browser = await launchBrowser();
  pieAddress = (await program.waitForLine(/^orivane: page pie (\S+)$/))[1]!;
});

afterAll(async () => {
  await browser?.close();
  if (program && program.process.exitCode === null) program.process.kill("SIGKILL");
});

describe("the pie", () => {
  it("opens on the hot key, follows the pointer and launches the pin clicked", async () => {
    const page = await browser.newPage();
    await page.goto(pieAddress);
    await page.locator('main[data-view="PieView"]').waitFor();
    await openPie(page);
    await releaseHotKey();
    await expect.poll(() => hub(page)).toBe("取消");
    await pointTo(centre.x + 100, centre.y);
    await expect.poll(() => hub(page)).toBe("Browser");
    await pointTo(centre.x, centre.y + 100);
    await expect.poll(() => hub(page)).toBe("设置");
    await expect.poll(() => page.locator('main[data-shown="true"]').count()).toBe(1);

    await page.mouse.click(180 + 100, 180);
    await page.locator('main[data-shown="false"]').waitFor();
    await expect
      .poll(() => JSON.stringify(readWorld(program.worldDir!).launches ?? []))
      .toContain("browser.exe");
    await page.close();
  });

  it("stays open on release with the tap trigger, closes with hold, and Esc cancels", async () => {
    const page = await browser.newPage();
    await page.goto(pieAddress);
    await page.locator('main[data-view="PieView"]').waitFor();
    await openPie(page);
    await releaseHotKey();
    await page.waitForTimeout(200);
    expect(await page.locator('main[data-shown="true"]').count()).toBe(1);
    await keys("27.down,27.up");
    await page.locator('main[data-shown="false"]').waitFor();

    await bridgeCall(page, probe, "update_settings", { settings: { ...(await settings(page)), pieTrigger: "hold" } });
    await openPie(page);
    await releaseHotKey();
    await page.locator('main[data-shown="false"]').waitFor();
    await bridgeCall(page, probe, "update_settings", { settings: { ...(await settings(page)), pieTrigger: "tap" } });
    await page.close();
  });
});
