import { mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { bridgeCall, bridgeEmit } from "./bridgeCall";
import { launchBrowser, startProgram, type Program } from "./program";
import { editWorld, readWorld } from "./world";

let program: Program & { worldDir: string | null };
let browser: BrowserContext;
let pieAddress: string;
const centre = { x: 960, y: 540 };
// Commands go over the overlay's label, which no page of this test holds: a socket under the pie's or the run
// bar's label would take over that page's event link.
const probe = "overlay-0";

// The demo configuration with the pie's settings of this test; the Browser pin's target is in the world and the
// Mail pin's is not.
function pieConfig(dataDir: string) {
  const path = join(dataDir, "config.json");
  const config = JSON.parse(readFileSync(path, "utf8"));
  config.settings = { ...config.settings, pieRunning: false, pieTrigger: "tap", pieSlots: 8 };
  writeFileSync(path, JSON.stringify(config));
  const programs = join(dataDir, "..", "world", "drives", "c", "Program Files");
  mkdirSync(join(programs, "Browser"), { recursive: true });
  writeFileSync(join(programs, "Browser", "browser.exe"), "");
  // Mail's program is gone, so its pin is missing.
  rmSync(join(programs, "Mail", "mail.exe"), { force: true });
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

async function changeSettings(page: Page, change: Record<string, unknown>) {
  await bridgeCall(page, probe, "update_settings", { settings: { ...(await settings(page)), ...change } });
}

// The names of the events each pie page has received over its bridge socket, in order.
const received = new WeakMap<Page, string[]>();

async function newPie(options: { clock?: boolean } = {}) {
  const page = await browser.newPage();
  const events: string[] = [];
  received.set(page, events);
  page.on("websocket", (socket) =>
    socket.on("framereceived", ({ payload }) => {
      const message = JSON.parse(String(payload)) as { kind: string; event?: string };
      if (message.kind === "event") events.push(message.event!);
    }),
  );
  if (options.clock) await page.clock.install();
  await page.goto(pieAddress);
  await page.locator('main[data-view="PieView"]').waitFor();
  return page;
}

// A point of the disc's slot i of 8 at radius 100, in the page's pixels (pie size 100 %).
function slotPoint(i: number): { x: number; y: number } {
  const angle = (i * 45 * Math.PI) / 180;
  return { x: 180 + 100 * Math.sin(angle), y: 180 - 100 * Math.cos(angle) };
}
const launched = () => JSON.stringify(readWorld(program.worldDir!).launches ?? []);

beforeAll(async () => {
  program = await startProgram({ demo: { monitors: 1 }, prepare: pieConfig });
  browser = await launchBrowser();
  pieAddress = (await program.waitForLine(/^orivane: page pie (\S+)$/))[1]!;
});

afterAll(async () => {
  await browser?.close();
  await program?.stop();
});

describe("the pie", () => {
  it("opens on the hot key, follows the pointer and launches the pin clicked", async () => {
    const page = await newPie();
    await openPie(page);
    await releaseHotKey();
    await expect.poll(() => hub(page)).toBe("取消");
    await pointTo(centre.x + 100, centre.y);
    await expect.poll(() => hub(page)).toBe("Browser");
    await pointTo(centre.x, centre.y + 100);
    await expect.poll(() => hub(page)).toBe("设置");
    await expect.poll(() => page.locator('main[data-shown="true"]').count()).toBe(1);

    await page.mouse.click(slotPoint(2).x, slotPoint(2).y);
    await page.locator('main[data-shown="false"]').waitFor();
    await expect.poll(launched).toContain("browser.exe");
    await page.close();
  });

  it("stays open on release with the tap trigger, closes with hold, and Esc cancels", async () => {
    const page = await newPie();
    await openPie(page);
    const events = received.get(page)!;
    const before = events.length;
    await releaseHotKey();
    // Once the release has reached the page, a pointer report sent after it is handled after it too.
    await expect.poll(() => events.slice(before)).toContain("pie-release");
    await bridgeEmit(page, probe, "pie-pointer", [100, 0], "pie");
    await expect.poll(() => hub(page)).toBe("Browser");
    expect(await page.locator('main[data-shown="true"]').count()).toBe(1);
    await keys("27.down,27.up");
    await page.locator('main[data-shown="false"]').waitFor();

    await changeSettings(page, { pieTrigger: "hold" });
    await openPie(page);
    await releaseHotKey();
    await page.locator('main[data-shown="false"]').waitFor();
    await changeSettings(page, { pieTrigger: "tap" });
    await page.close();
  });

  it("shows a missing pin's failure for 1.8 s, then closes without launching", async () => {
    const page = await newPie({ clock: true });
    await openPie(page);
    await releaseHotKey();
    const before = launched();
    // The page's clock stands still from here on but for the steps below.
    await page.clock.pauseAt(Date.now() + 5000);
    // Slot 3 holds Mail, whose program is not on the machine.
    await page.mouse.click(slotPoint(3).x, slotPoint(3).y);
    await expect.poll(() => hub(page)).toBe("「Mail」的启动目标已失效，请在底栏右键修改");
    await page.clock.runFor(1799);
    expect(await page.locator('main[data-shown="true"]').count()).toBe(1);
    await page.clock.runFor(1);
    await page.locator('main[data-shown="false"]').waitFor();
    expect(launched()).toBe(before);
    await page.close();
  });

  it("opens the run bar from its top slot and the settings from its bottom one", async () => {
    const page = await newPie();
    await openPie(page);
    await releaseHotKey();
    await page.mouse.click(slotPoint(0).x, slotPoint(0).y);
    const runbarAddress = (await program.waitForLine(/^orivane: page runbar (\S+)$/))[1]!;
    await page.locator('main[data-shown="false"]').waitFor();
    const runbar = await browser.newPage();
    await runbar.goto(runbarAddress);
    await runbar.locator('main[data-view="RunbarView"][data-shown="true"]').waitFor();
    // The run bar lists the demo's programs with the running-apps bar.
    await runbar.locator('nav[aria-label="运行中的窗口"] button[data-app]').first().waitFor();

    // Opening the pie closes the run bar.
    await openPie(page);
    await releaseHotKey();
    await runbar.locator('main[data-shown="false"]').waitFor();
    await page.mouse.click(slotPoint(4).x, slotPoint(4).y);
    await page.locator('main[data-shown="false"]').waitFor();
    await program.waitForLine(/^orivane: page settings /);
    await runbar.close();
    await page.close();
  });

  it("lists six running programs as three rows and the pill for the other three", async () => {
    // A sixth program beside the demo's five.
    editWorld(
      program.worldDir!,
      (state) => {
        const windows = state.windows as Record<string, unknown>[];
        // A handle no window of the demo world holds.
        const handle = Math.max(...windows.map((w) => Number(w.handle))) + 0x10;
        windows.push({ handle, parent: 0, owner: 0, class: "PlayerMain", title: "Music - Player", pid: 6900,
          rect: [0, 0, 0, 0], visible: true, style: 0x10000000, ex_style: 0 });
        (state.processes as Record<string, string>)["6900"] = "C:\\Program Files\\Player\\player.exe";
      },
      null,
    );
    const page = await newPie();
    await changeSettings(page, { pieRunning: true });
    await openPie(page);
    await releaseHotKey();
    await expect.poll(() => page.locator(".row[data-run-target]").count()).toBe(3);
    await expect.poll(() => page.locator('[data-run-target="more"]').textContent()).toContain("还有 3 个应用");
    await keys("27.down,27.up");
    await page.locator('main[data-shown="false"]').waitFor();
    await changeSettings(page, { pieRunning: false });
    await page.close();
  });
});
