// Fences the program places against the dock, on a small screen and on the two-monitor demo: organised at the
// first start, organised again after the dock's settings change, and added by the user beside the dock, none
// reaches into the band the dock keeps at the bottom of its monitor or lies over the dock's glass, full or not.
// Fault guarded: placement knew nothing of the dock, so the lowest fence of a column ran under it, hiding its own
// items and the dock's icons.
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { bridgeCall } from "./bridgeCall";
import { chooseTrayItem, launchBrowser, startProgram, type Program } from "./program";
import { editWorld, readWorld } from "./world";

interface FenceRecord {
  id: string;
  title: string;
  monitor: string;
  x: number;
  y: number;
  h: number;
  collapsed: boolean;
}
// A monitor of the simulated world: its rectangle and work area as left, top, right and bottom in screen pixels.
interface WorldMonitor {
  device: string;
  rect: [number, number, number, number];
  work: [number, number, number, number];
  dpi: number;
  primary: boolean;
}

// A laptop's screen: 1024 by 768 with a 40-pixel taskbar.
const smallScreen: WorldMonitor[] = [
  { device: "\\\\.\\DISPLAY1", rect: [0, 0, 1024, 768], work: [0, 0, 1024, 728], dpi: 96, primary: true },
];

describe.each([
  // the demo, its screen, the pins that fill its dock
  { demo: "the demo at 1024 by 728", monitors: 1 as const, screen: smallScreen, fullDock: 12 },
  { demo: "the two-monitor demo", monitors: 2 as const, screen: null, fullDock: 22 },
])("$demo", ({ monitors, screen, fullDock }) => {
  let program: Program & { worldDir: string | null };
  let browser: BrowserContext;
  const pages = new Map<string, Page>();

  beforeAll(async () => {
    program = await startProgram({
      demo: { monitors },
      // Before the start, so that the first organising already sees this screen.
      prepare: (dataDir) => {
        if (screen) editWorld(join(dataDir, "..", "world"), (state, given) => void (state.monitors = given), screen);
      },
    });
    browser = await launchBrowser();
    // Commands go through the settings window's label, so the overlays keep their own sockets.
    await chooseTrayItem(program, "settings");
    await program.waitForLine(/^orivane: page settings /);
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  const worldMonitors = () => readWorld(program.worldDir!).monitors as WorldMonitor[];

  // An overlay's page, sized as its monitor in logical pixels, once it shows its fences.
  async function overlayOf(index: number): Promise<Page> {
    const label = `overlay-${index}`;
    const open = pages.get(label);
    if (open) return open;
    const address = (await program.waitForLine(new RegExp(`^orivane: page ${label} (\\S+)$`)))[1]!;
    const { rect, dpi } = worldMonitors()[index]!;
    const page = await browser.newPage();
    await page.setViewportSize({ width: Math.round(((rect[2] - rect[0]) * 96) / dpi), height: Math.round(((rect[3] - rect[1]) * 96) / dpi) });
    await page.goto(address);
    await page.locator('main[data-fences="shown"]').waitFor();
    pages.set(label, page);
    return page;
  }

  const fenceRecords = async (page: Page) =>
    (await bridgeCall<{ config: { fences: FenceRecord[] } }>(page, "settings", "get_state")).config.fences;

  // What of the monitor's fences lies in the dock's band or over its glass, once the page draws every fence where
  // the program put it and nothing moves; and the band's height the page keeps for the dock.
  async function underTheDock(page: Page, index: number): Promise<{ reserve: number; faults: string[] }> {
    const { rect, work, dpi, device } = worldMonitors()[index]!;
    const fences = (await fenceRecords(page)).filter((fence) => fence.monitor === device);
    await page.waitForFunction(
      (fences) =>
        fences.every((fence) => {
          const box = document.querySelector<HTMLElement>(`[data-sid="${fence.id}"]`);
          // A fence placed rolled up is drawn as its title bar.
          const height = fence.collapsed || box?.style.height === `${fence.h}px`;
          return box && box.style.left === `${fence.x}px` && box.style.top === `${fence.y}px` && height;
        }) &&
        [...document.querySelectorAll("[data-sid], [aria-label='Orivane 底栏']")].every((e) => e.getAnimations({ subtree: true }).length === 0),
      fences,
    );
    const scale = dpi / 96;
    const workBottom = (work[3] - rect[1]) / scale;
    return page.evaluate(
      ({ workBottom, count }) => {
        const reserve = Number(document.querySelector("[data-slot='status-card']")!.getAttribute("data-reserve"));
        const bandTop = workBottom - reserve;
        const glass = document.querySelector("[aria-label='Orivane 底栏'] .glass")!.getBoundingClientRect();
        const boxes = [...document.querySelectorAll<HTMLElement>("[data-sid]")];
        const faults = boxes.length === count ? [] : [`${boxes.length} fences drawn, ${count} expected`];
        for (const fence of boxes) {
          const r = fence.getBoundingClientRect();
          const name = fence.querySelector(".title")?.textContent?.trim();
          if (r.bottom > bandTop) faults.push(`${name}: reaches ${r.bottom - bandTop} px into the dock's band`);
          if (r.left < glass.right && r.right > glass.left && r.top < glass.bottom && r.bottom > glass.top) {
            faults.push(`${name}: over the dock's glass`);
          }
        }
        return { reserve, faults };
      },
      { workBottom, count: fences.length },
    );
  }

  const settingsOf = async (page: Page) =>
    (await bridgeCall<{ config: { settings: Record<string, unknown> } }>(page, "settings", "get_state")).config.settings;

  it("lays the first start's fences out clear of the dock, even a full one", async () => {
    const page = await overlayOf(0);
    expect((await fenceRecords(page)).length).toBeGreaterThan(5);
    const added: string[] = [];
    try {
      for (let i = 0; i < fullDock; i++) {
        const path = `https://example.com/tool-${i}`;
        added.push((await bridgeCall<{ id: string }>(page, "settings", "add_pin", { path, name: `Tool ${i + 1}` })).id);
      }
      await expect.poll(() => page.locator("[aria-label='Orivane 底栏'] [data-pin]").count()).toBe(5 + fullDock);
      // The default dock: icons of 48 and their padding, the gap of 10, 12 above and the tray row's 30.
      expect(await underTheDock(page, 0)).toEqual({ reserve: 118, faults: [] });
    } finally {
      for (const id of added) await bridgeCall(page, "settings", "remove_pin", { id });
    }
  });

  it.each([
    // the dock's settings, its reserve then
    [{ dockTray: false }, 88],
    [{ dockBottomGap: 100 }, 208],
    [{ dockIconSize: 72, dockBottomGap: 0 }, 132],
  ])("organises clear of the dock with %j", async (change, reserve) => {
    const page = await overlayOf(0);
    const original = await settingsOf(page);
    try {
      await bridgeCall(page, "settings", "update_settings", { settings: { ...original, ...change } });
      await bridgeCall(page, "settings", "organize_now", { full: true });
      await expect.poll(async () => (await underTheDock(page, 0)).reserve).toBe(reserve);
      expect(await underTheDock(page, 0)).toEqual({ reserve, faults: [] });
    } finally {
      await bridgeCall(page, "settings", "update_settings", { settings: original });
    }
  });

  it("places a fence the user adds beside the dock above it, on whichever monitor holds the dock", async () => {
    const original = await settingsOf(await overlayOf(0));
    try {
      for (let index = 0; index < monitors; index++) {
        const { device, work } = worldMonitors()[index]!;
        const page = await overlayOf(index);
        await bridgeCall(page, "settings", "update_settings", { settings: { ...original, dockMonitor: device } });
        await page.getByRole("toolbar", { name: "Orivane 底栏" }).waitFor();
        // Asked for just above the dock's middle, in screen pixels.
        const origin = [Math.round((work[0] + work[2]) / 2), work[3] - 20];
        const fence = await bridgeCall<FenceRecord>(page, "settings", "create_fence", { origin });
        try {
          expect(fence.monitor).toBe(device);
          expect(await underTheDock(page, index)).toEqual({ reserve: 118, faults: [] });
        } finally {
          await bridgeCall(page, "settings", "delete_fence", { id: fence.id });
        }
      }
    } finally {
      await bridgeCall(await overlayOf(0), "settings", "update_settings", { settings: original });
    }
  });
});
