// The taskbar guard with the real program: with the dock tray off the main taskbar is cropped to its
// notification area; without a usable notification area (a vertical taskbar) each overlay shows the
// "系统托盘" entry, whose menu starts Task Manager.
import { chmodSync, mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { launchBrowser, startProgram, type Program } from "./program";
import { readWorld } from "./world";

type Window = Record<string, unknown>;

function window(handle: number, parent: number, cls: string, rect: number[], visible = true): Window {
  return { handle, parent, owner: 0, class: cls, title: "", pid: 4120, rect, visible, style: 0x90000000, ex_style: 0, region: null, props: {} };
}

// Explorer's windows with the main taskbar at `bar`, and a Task Manager the world can start.
function makeWorld(bar: number[], notify: number[]): string {
  const root = mkdtempSync(join(tmpdir(), "orivane-e2e-world-"));
  const windows = [
    { ...window(0x10010, 0, "Shell_TrayWnd", bar), ex_style: 0x88 },
    window(0x10011, 0x10010, "TrayNotifyWnd", notify),
    window(0x10020, 0, "Progman", [0, 0, 1920, 1080]),
    window(0x10021, 0x10020, "SHELLDLL_DefView", [0, 0, 1920, 1080]),
    window(0x10022, 0x10021, "SysListView32", [0, 0, 1920, 1080]),
  ];
  writeFileSync(join(root, "world.json"), JSON.stringify({ version: 1, windows }));
  const system = join(root, "drives", "c", "Windows", "System32");
  mkdirSync(system, { recursive: true });
  writeFileSync(join(system, "Taskmgr.exe"), "#!/bin/sh\nexit 0\n");
  chmodSync(join(system, "Taskmgr.exe"), 0o755);
  return root;
}

let world: string;
let program: Program | null = null;
let browser: BrowserContext;

async function start(bar: number[], notify: number[]): Promise<Page> {
  world = makeWorld(bar, notify);
  program = await startProgram({ env: { ORIVANE_SIM_ROOT: world, ORIVANE_TEST_TASKBAR: "1" } });
  browser = await launchBrowser();
  const address = (await program.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!;
  const page = await browser.newPage();
  await page.setViewportSize({ width: 1920, height: 1080 });
  await page.goto(address);
  return page;
}

function mainTaskbar(): Window {
  const windows = readWorld(world).windows as Window[];
  return windows.find((w) => w.class === "Shell_TrayWnd")!;
}

async function eventually(check: () => boolean): Promise<void> {
  for (let i = 0; i < 200 && !check(); i++) await new Promise((resolve) => setTimeout(resolve, 50));
  expect(check()).toBe(true);
}

beforeEach(() => {
  program = null;
});

afterEach(async () => {
  await browser?.close();
  if (program && program.process.exitCode === null) program.process.kill("SIGKILL");
});

describe("taskbar guard", () => {
  it("crops the main taskbar to its notification area while the dock tray is off, and shows no entry", async () => {
    const page = await start([0, 1032, 1920, 1080], [1700, 1032, 1920, 1080]);
    await eventually(() => mainTaskbar().region !== null);
    const region = mainTaskbar().region as { rect: number[] }[];
    expect(region.map((shape) => shape.rect)).toEqual([[1700, 0, 1920, 48]]);
    await page.waitForTimeout(1500);
    expect(await page.locator(".system-entry").count()).toBe(0);
  });

  it("shows the system entry for a vertical taskbar, and its menu starts Task Manager", async () => {
    const page = await start([0, 0, 62, 1080], [0, 900, 62, 1080]);
    const entry = page.getByRole("button", { name: "系统托盘（右键更多）" });
    await entry.waitFor({ timeout: 10_000 });
    await entry.click({ button: "right" });
    await page.getByText("任务管理器").click();
    await eventually(() =>
      ((readWorld(world).launches as Record<string, unknown>[] | undefined) ?? []).some(
        (launch) => launch.file === "C:\\Windows\\System32\\Taskmgr.exe" && launch.started === true,
      ),
    );
  });
});
