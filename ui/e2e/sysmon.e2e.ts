// The status card on the real program: switched on it shows this machine's figures, it moves to another
// monitor by dragging, closes, and warns when the samples stop.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { chooseTrayItem, launchBrowser, startProgram, type Program } from "./program";

const second = "\\\\.\\DISPLAY2";

let world: string;
let program: Program;
let browser: BrowserContext;

// Two monitors side by side, the second one 1280 wide.
function makeWorld(): string {
  const root = mkdtempSync(join(tmpdir(), "orivane-e2e-world-"));
  const monitors = [
    { device: "\\\\.\\DISPLAY1", rect: [0, 0, 1920, 1080], work: [0, 0, 1920, 1032], dpi: 96, primary: true },
    { device: second, rect: [1920, 0, 3200, 1024], work: [1920, 0, 3200, 1024], dpi: 96, primary: false },
  ];
  writeFileSync(join(root, "world.json"), JSON.stringify({ version: 1, monitors }));
  return root;
}

// Changes the world as the program does: under its lock, through a temporary twin.
function editWorld(change: string): void {
  const script =
    `const fs=require("fs");const p=${JSON.stringify(join(world, "world.json"))};` +
    `const s=JSON.parse(fs.readFileSync(p,"utf8"));${change};` +
    `fs.writeFileSync(p+".tmp",JSON.stringify(s));fs.renameSync(p+".tmp",p);`;
  execFileSync("flock", [join(world, "world.lock"), process.execPath, "-e", script]);
}

// A command on the native side through the settings window's bridge.
async function invoke(command: string, args: Record<string, unknown> = {}): Promise<unknown> {
  const settings = await settingsPage();
  return settings.evaluate(
    ([name, body]) =>
      new Promise((resolve, reject) => {
        const token = new URLSearchParams(location.search).get("token") ?? "";
        const socket = new WebSocket(`ws://${location.host}/bridge?label=settings&token=${token}`);
        socket.onopen = () => socket.send(JSON.stringify({ kind: "invoke", id: 1, command: name, args: body }));
        socket.onmessage = (event) => {
          const message = JSON.parse(event.data as string);
          if (message.kind !== "reply") return;
          socket.close();
          if (message.ok) resolve(message.value);
          else reject(new Error(message.error));
        };
      }),
    [command, args] as const,
  );
}

let settings: Page | null = null;
async function settingsPage(): Promise<Page> {
  if (settings) return settings;
  await chooseTrayItem(program, "settings");
  const address = (await program.waitForLine(/^orivane: page settings (\S+)$/))[1]!;
  settings = await browser.newPage();
  await settings.goto(address);
  return settings;
}

async function overlay(index: number, width: number): Promise<Page> {
  const address = (await program.waitForLine(new RegExp(`^orivane: page overlay-${index} (\\S+)$`)))[1]!;
  const page = await browser.newPage();
  await page.setViewportSize({ width, height: 1080 });
  await page.goto(address);
  return page;
}

async function statusWidget(): Promise<Record<string, unknown>> {
  const state = (await invoke("get_state")) as { config: { widgets: Record<string, unknown>[] } };
  return state.config.widgets.find((widget) => widget.kind === "desktop-status")!;
}

function memTotalBytes(): number {
  const line = readFileSync("/proc/meminfo", "utf8").split("\n").find((l) => l.startsWith("MemTotal:"))!;
  return Number(line.split(/\s+/)[1]) * 1024;
}

beforeEach(async () => {
  world = makeWorld();
  program = await startProgram({ env: { ORIVANE_SIM_ROOT: world } });
  browser = await launchBrowser();
  settings = null;
});

afterEach(async () => {
  await browser?.close();
  await program?.stop();
});

describe("the status card", () => {
  it("shows this machine's figures when switched on, moves to another monitor by dragging and closes", async () => {
    // The first overlay is as wide as both monitors, so the pointer can travel onto the second one.
    const first = await overlay(0, 3200);
    await first.locator("main").waitFor();
    expect(await first.locator(".status-card").count()).toBe(0);

    await invoke("set_desktop_status", { on: true });
    const card = first.locator(".status-card");
    await card.waitFor();
    const total = card.locator(".mem-total");
    await total.waitFor({ timeout: 3000 }); // sampled at once, not after the 5 s idle look
    expect(Number(await total.getAttribute("data-bytes"))).toBe(memTotalBytes());
    expect(await total.textContent()).toContain(`/ ${(memTotalBytes() / 1024 ** 3).toFixed(1)} GB`);
    await expect.poll(() => card.locator("tr.task").count()).toBe(5);

    // A press without movement changes nothing.
    const before = await statusWidget();
    const head = card.locator(".head h2");
    const box = (await head.boundingBox())!;
    await first.mouse.move(box.x + 10, box.y + 5);
    await first.mouse.down();
    await first.mouse.up();
    expect(await statusWidget()).toEqual(before);

    // Dragged onto the second monitor, the widget moves there.
    await first.mouse.move(box.x + 10, box.y + 5);
    await first.mouse.down();
    for (const x of [box.x + 40, 1700, 2100, 2400]) await first.mouse.move(x, 200, { steps: 4 });
    await first.mouse.up();
    await expect.poll(async () => (await statusWidget()).monitor).toBe(second);
    await expect.poll(() => first.locator(".status-card").count()).toBe(0);

    const other = await overlay(1, 1280);
    const moved = other.locator(".status-card");
    await moved.waitFor();
    await moved.getByRole("button", { name: "关闭桌面系统任务状态" }).click();
    await expect.poll(() => other.locator(".status-card").count()).toBe(0);
    const state = (await invoke("get_state")) as { config: { settings: { showDesktopStatus: boolean } } };
    expect(state.config.settings.showDesktopStatus).toBe(false);
  });

  it("warns that the samples stopped after 5 s without one", async () => {
    const page = await overlay(0, 1920);
    await page.clock.install();
    await page.reload();
    await invoke("set_desktop_status", { on: true });
    const card = page.locator(".status-card");
    await card.locator(".mem-total").waitFor();

    editWorld("s.notification_state = 3"); // a full-screen program: the sampler pauses
    const sampledAt = () => card.locator(".sysmon").getAttribute("data-sampled-at").then(Number);
    let last = await sampledAt();
    for (;;) {
      await new Promise((resolve) => setTimeout(resolve, 2000)); // the pass in flight lands first
      const now = await sampledAt();
      if (now === last) break;
      last = now;
    }
    const stale = card.getByText("采样暂未更新，等待恢复（全屏程序运行时会暂停）");
    // Paused a little ahead of now: the page's clock must not be asked to go back while the call travels.
    await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 500);
    const pausedAt = await page.evaluate(() => Date.now());
    await page.clock.runFor(last + 4900 - pausedAt);
    expect(await stale.count()).toBe(0);
    await page.clock.runFor(1200);
    await stale.waitFor();
  });
});
