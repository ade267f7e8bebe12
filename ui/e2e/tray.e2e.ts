// The taskbar guard and the dock's tray row with the real program: with the dock tray off the main taskbar is
// cropped to its notification area; with it on, the dock copies the notification area and passes clicks on
// to the icons' owners; without a usable notification area (a vertical taskbar) each overlay shows the
// "系统托盘" entry, whose menu starts Task Manager.
import { chmodSync, mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { bridgeCall } from "./bridgeCall";
import { launchBrowser, startProgram, type Program } from "./program";
import { editWorld, readWorld } from "./world";

type Window = Record<string, unknown>;

function window(handle: number, parent: number, cls: string, rect: number[], visible = true): Window {
  return { handle, parent, owner: 0, class: cls, title: "", pid: 4120, rect, visible, style: 0x90000000, ex_style: 0, region: null, props: {} };
}

// The hidden window of a program with one notification icon in Explorer's icon toolbar.
const iconOwner = 0x7820;
const iconCallback = 0x8001;
const iconWindows = [
  window(0x10012, 0x10011, "SysPager", [1700, 1032, 1800, 1080]),
  window(0x10013, 0x10012, "ToolbarWindow32", [1700, 1032, 1800, 1080]),
  { ...window(iconOwner, 0, "ChatTrayWindow", [0, 0, 0, 0], false), pid: 5810 },
];
const trayIcons = [
  { toolbar: 0x10013, owner: iconOwner, id: 3, callback: iconCallback, version: 4, tip: "聊天\n2 条新消息", icon: null },
];

// Explorer's windows with the main taskbar at `bar`, and a Task Manager the world can start; `withIcon` adds a
// notification icon.
function makeWorld(bar: number[], notify: number[], withIcon = false): string {
  const root = mkdtempSync(join(tmpdir(), "orivane-e2e-world-"));
  const windows = [
    { ...window(0x10010, 0, "Shell_TrayWnd", bar), ex_style: 0x88 },
    window(0x10011, 0x10010, "TrayNotifyWnd", notify),
    ...(withIcon ? iconWindows : []),
    window(0x10020, 0, "Progman", [0, 0, 1920, 1080]),
    window(0x10021, 0x10020, "SHELLDLL_DefView", [0, 0, 1920, 1080]),
    window(0x10022, 0x10021, "SysListView32", [0, 0, 1920, 1080]),
  ];
  writeFileSync(join(root, "world.json"), JSON.stringify({ version: 1, windows, ...(withIcon ? { tray_icons: trayIcons } : {}) }));
  const system = join(root, "drives", "c", "Windows", "System32");
  mkdirSync(system, { recursive: true });
  writeFileSync(join(system, "Taskmgr.exe"), "#!/bin/sh\nexit 0\n");
  chmodSync(join(system, "Taskmgr.exe"), 0o755);
  return root;
}

let world: string;
let program: Program | null = null;
let browser: BrowserContext;

// `clock`: the page's timers run on a clock the test can stop.
async function start(bar: number[], notify: number[], withIcon = false, clock = false): Promise<Page> {
  world = makeWorld(bar, notify, withIcon);
  program = await startProgram({ env: { ORIVANE_SIM_ROOT: world, ORIVANE_TEST_TASKBAR: "1" } });
  browser = await launchBrowser();
  const address = (await program.waitForLine(/^orivane: page overlay-0 (\S+)$/))[1]!;
  const page = await browser.newPage();
  if (clock) await page.clock.install();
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
  await program?.stop();
});

describe("taskbar guard", () => {
  it("crops the main taskbar to its notification area while the dock tray is off, and shows no entry", async () => {
    const page = await start([0, 1032, 1920, 1080], [1700, 1032, 1920, 1080]);
    await eventually(() => mainTaskbar().region !== null);
    const region = mainTaskbar().region as { rect: number[] }[];
    expect(region.map((shape) => shape.rect)).toEqual([[1700, 0, 1920, 48]]);
    // The page hears from the program, once a second, whether the native taskbar shows: only then is no entry meaningful.
    await page.locator('[data-slot="system-entry"][data-native-taskbar="true"]').waitFor({ state: "attached" });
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

describe("system entry", () => {
  // Regression: the overlay asked for the taskbar's state every second, waking the program for nothing. It is
  // now told of each change, so it follows one with its own timers stopped, and in both directions.
  it("follows the taskbar turning vertical and back without asking again", async () => {
    const page = await start([0, 1032, 1920, 1080], [1700, 1032, 1920, 1080], false, true);
    const slot = page.locator('[data-slot="system-entry"]');
    const native = page.locator('[data-slot="system-entry"][data-native-taskbar="true"]');
    await native.waitFor({ state: "attached" });
    // From here no timer of the page fires: what it learns, it is told.
    await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
    const place = (bar: number[], notify: number[]) =>
      editWorld(
        world,
        (state, rects) => {
          const windows = state.windows as { class: string; rect: number[] }[];
          windows.find((w) => w.class === "Shell_TrayWnd")!.rect = rects.bar;
          windows.find((w) => w.class === "TrayNotifyWnd")!.rect = rects.notify;
        },
        { bar, notify },
      );
    place([0, 0, 62, 1080], [0, 900, 62, 1080]);
    await page.getByRole("button", { name: "系统托盘（右键更多）" }).waitFor({ timeout: 10_000 });
    place([0, 1032, 1920, 1080], [1700, 1032, 1920, 1080]);
    await native.waitFor({ state: "attached", timeout: 10_000 });
    expect(await slot.locator(".system-entry").count()).toBe(0);
  });
});

describe("dock tray row", () => {
  const bar = [0, 1032, 1920, 1080];
  const notify = [1700, 1032, 1920, 1080];
  const posted = () =>
    ((readWorld(world).posted_messages as { handle: number; message: number; lparam: number }[] | undefined) ?? [])
      .filter((m) => m.handle === iconOwner && m.message === iconCallback)
      .map((m) => m.lparam & 0xffff);

  it("passes a click and a double click on an icon on to its owner, as Windows reports them", async () => {
    const page = await start(bar, notify, true);
    const icon = page.getByRole("button", { name: "聊天 · 2 条新消息" });
    await icon.waitFor({ timeout: 10_000 });
    await icon.click();
    await eventually(() => posted().length === 3);
    expect(posted()).toEqual([0x201, 0x202, 0x400]);
    await icon.dblclick();
    await eventually(() => posted().length === 8);
    // The double click's first click is a click; its second arrives only as the double click.
    expect(posted().slice(3)).toEqual([0x201, 0x202, 0x400, 0x203, 0x202]);
    await icon.click({ button: "right" });
    await eventually(() => posted().length === 11);
    expect(posted().slice(8)).toEqual([0x204, 0x205, 0x7b]);
  });

  it("turning the setting off removes the row and crops the taskbar to its notification area again", async () => {
    const page = await start(bar, notify, true);
    const row = page.getByRole("button", { name: "聊天 · 2 条新消息" });
    await row.waitFor({ timeout: 10_000 });
    // The guard's dock mode gives the taskbar an empty region; cropped, it keeps its notification area.
    const regionRects = () => ((mainTaskbar().region as { rect: number[] }[] | null) ?? null)?.map((shape) => JSON.stringify(shape.rect));
    await eventually(() => regionRects()?.length === 0);
    // A probe socket under the overlay's own label answers here (no settings window exists in this world); the
    // overlay is then loaded afresh, as after the settings window changed the setting.
    const settings = (await bridgeCall<{ config: { settings: Record<string, unknown> } }>(page, "overlay-0", "get_state")).config.settings;
    await bridgeCall(page, "overlay-0", "update_settings", { settings: { ...settings, dockTray: false } });
    await page.reload();
    await page.locator(".dock.measured").waitFor({ timeout: 10_000 });
    expect(await row.count()).toBe(0);
    await eventually(() => regionRects()?.join() === "[1700,0,1920,48]");
  });
});
